#include <memory>
#include <string>
#include <vector>

#include "framework/GlorbBurstersApp.h"
#include "framework/Product.h"
#include "platform/Platform.h"
#include "platform/Signals.h"

// Process entry: build, run and destroy the application object, again for
// as long as it asks for a restart (a display mode change rebuilds all).
int main(int argc, char** argv) {
  // Data paths, the debug log and screenshots are relative to the game folder.
  Platform::FixWorkingFolder();
  Platform::Startup(Product::Name());
  Signals::InstallHangupHandler();
  std::vector<std::string> args(argv + 1, argv + argc);
  bool restart = false;
  do {
    auto app = std::make_unique<GlorbBurstersApp>();
    app->Init(args);
    app->Run();
    app->Quit();
    restart = app->mRestart;
    app.reset();
  } while (restart);
  Platform::Shutdown();
  return 0;
}
