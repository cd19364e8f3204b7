#include "graphics/DataFiles.h"

#include "platform/FileReader.h"

#include <filesystem>
#include <mutex>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::mutex gRootLock;
std::string gRoot;

bool SameNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = (unsigned char)a[i], y = (unsigned char)b[i];
        if (x >= 'A' && x <= 'Z') x = (unsigned char)(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = (unsigned char)(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

} // namespace

void DataFiles::SetRoot(const std::string& root)
{
    std::lock_guard<std::mutex> hold(gRootLock);
    gRoot = root;
}

std::string DataFiles::Root()
{
    std::lock_guard<std::mutex> hold(gRootLock);
    return gRoot.empty() ? std::string(".") : gRoot;
}

std::string DataFiles::Resolve(const std::string& name)
{
    // Split into components; an absolute name, a drive-like or parent component
    // would leave the data root, so such names resolve to nothing.
    if (name.empty() || name[0] == '\\' || name[0] == '/') return {};
    std::vector<std::string> parts;
    std::string cur;
    for (char c : name) {
        if (c == '\\' || c == '/') {
            if (!cur.empty()) parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) parts.push_back(cur);
    if (parts.empty()) return {};

    std::error_code ec;
    fs::path root = Root();
    fs::path real = fs::canonical(root, ec);
    if (ec) return {};
    const fs::path realRoot = real;
    for (const std::string& part : parts) {
        if (part == "." ) continue;
        if (part == ".." || part.find(':') != std::string::npos) return {};
        fs::path exact = real / part;
        if (fs::exists(fs::symlink_status(exact, ec))) {
            real = exact;
        } else {
            bool found = false;
            for (fs::directory_iterator it(real, ec), end; !ec && it != end; it.increment(ec)) {
                if (SameNoCase(it->path().filename().string(), part)) {
                    real = it->path();
                    found = true;
                    break;
                }
            }
            if (!found) return {};
        }
    }
    // A link inside the tree may not lead outside it.
    fs::path canon = fs::canonical(real, ec);
    if (ec) return {};
    std::string c = canon.string(), r = realRoot.string();
    if (c.size() < r.size() || c.compare(0, r.size(), r) != 0 ||
        (c.size() > r.size() && r != "/" && c[r.size()] != '/'))
        return {};
    return real.string();
}

bool DataFiles::Read(const std::string& name, std::vector<uint8_t>& out, size_t maxBytes)
{
    std::string path = Resolve(name);
    if (path.empty()) return false;
    return FileReader::ReadAll(path, out, maxBytes);
}

bool DataFiles::ReadPrefix(const std::string& name, std::vector<uint8_t>& out, size_t maxBytes)
{
    std::string path = Resolve(name);
    if (path.empty()) return false;
    return FileReader::ReadPrefix(path, out, maxBytes);
}
