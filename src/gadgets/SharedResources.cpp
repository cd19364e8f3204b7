/*
 * Looks up sprites, fonts and sounds by name, asking the running game first and then a local store
 * that loads on first request. The store owns what it loads and belongs to one application object.
 * Release or a change of application destroys its entries, so pointers obtained from it must not
 * be kept beyond either.
 */
#include "gadgets/SharedResources.h"

#include <map>
#include <memory>

#include "audio/Sound.h"
#include "app/App.h"
#include "app/GlorbBurstersApp.h"
#include "graphics/Font.h"
#include "graphics/Sprite.h"

namespace {
// Sound effects get a few voices so that quick repeats overlap.
constexpr int kExtraVoices = 5;

struct Store {
  const App* owner = nullptr;
  std::map<std::string, std::unique_ptr<Sprite>> sprites;
  std::map<std::string, std::unique_ptr<Font>> fonts;
  std::map<std::string, std::unique_ptr<Sound>> sounds;
};

Store& TheStore() {
  // Each access compares the owner, so entries loaded under a previous application are dropped
  // before the first look-up under a new one.
  static Store store;
  // A restarted application has a new device and sound system.
  if (store.owner != gApp) {
    store.sprites.clear();
    store.fonts.clear();
    store.sounds.clear();
    store.owner = gApp;
  }
  return store;
}

// The game's catalogue, when the running application has one.
GlorbBurstersApp* Catalogue() { return dynamic_cast<GlorbBurstersApp*>(gApp); }
}  // namespace

Sprite* SharedResources::GetSprite(const std::string& name) {
  if (GlorbBurstersApp* game = Catalogue())
    if (Sprite* shared = game->GetSprite(name)) return shared;
  // Indexing the map creates an empty slot for a new name, which is then filled. The result of
  // Load is not examined, so a failed load also stays cached and is not tried again.
  auto& slot = TheStore().sprites[name];
  if (!slot) {
    slot = std::make_unique<Sprite>();
    slot->Load(name);
  }
  return slot.get();
}

Font* SharedResources::GetFont(const std::string& name) {
  if (GlorbBurstersApp* game = Catalogue())
    if (Font* shared = game->GetFont(name)) return shared;
  auto& slot = TheStore().fonts[name];
  if (!slot) {
    slot = std::make_unique<Font>();
    slot->Load(name);
  }
  return slot.get();
}

Sound* SharedResources::GetSound(const std::string& name) {
  if (GlorbBurstersApp* game = Catalogue())
    if (Sound* shared = game->GetSound(name)) return shared;
  auto& slot = TheStore().sounds[name];
  if (!slot) {
    slot = std::make_unique<Sound>();
    slot->Load(name, kExtraVoices);
  }
  return slot.get();
}

void SharedResources::Play(const std::string& name, float volume) { GetSound(name)->Play(volume); }

void SharedResources::Release() {
  Store& store = TheStore();
  store.sprites.clear();
  store.fonts.clear();
  store.sounds.clear();
}
