#include "framework/GlorbBurstersApp.h"

#include "framework/Product.h"
#include "gadgets/InfoBox.h"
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

int GlorbBurstersApp::ShowMessageBox(const std::string&, const std::string& text, const std::string& kind) {
  bool yesNo = kind.size() == 5;
  for (size_t i = 0; yesNo && i < kind.size(); ++i)
    yesNo = (kind[i] | 0x20) == "yesno"[i];
  InfoBox* box = new InfoBox(this, yesNo);
  box->SetText(text);
  const int result = box->ShowModal();
  box->Kill();
  return result;
}
