#include "framework/GlorbBurstersApp.h"

#include "framework/Product.h"
#include "graphics/Graphics.h"

GlorbBurstersApp::GlorbBurstersApp() {
  SetName(Product::Name());
  SetVersion("1.00");
  mDebugKeys = false;
  mDebugMode = false;
}

GlorbBurstersApp::~GlorbBurstersApp() = default;

void GlorbBurstersApp::Init(const std::vector<std::string>& args) {
  gGraphics.SetDefaults();
  gGraphics.SetLogicalSize(800, 600);
  App::Init(args);
}

void GlorbBurstersApp::SetActive(bool active) { App::SetActive(active); }

void GlorbBurstersApp::LoadResources() {}

void GlorbBurstersApp::LoadComplete() {}

std::string GlorbBurstersApp::GetExtendedInfo() { return {}; }
