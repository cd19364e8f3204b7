// Process entry; the application frame replaces this stub.
int main() { return 0; }
