/*
 * Restarts the application within one process: each round gets the same arguments, and mRestart is
 * read before the object is destroyed.
 */
#include "app/AppEntry.h"

#include "app/App.h"

int RunApplication(const std::function<std::unique_ptr<App>()>& make, const std::vector<std::string>& args) {
    bool restart = false;
    do {
        std::unique_ptr<App> app = make();
        app->Init(args);
        app->Run();
        app->Quit();
        restart = app->mRestart;
        app.reset();
    } while (restart);
    return 0;
}
