/*
 * Finds the current adapter in an XML table and copies that adapter's display preferences over the
 * caller's defaults. One reader walks the cards, and for each card whose name matches, a second
 * reader walks the entries inside it. An entry that is absent or rejected leaves the corresponding
 * default as the caller passed it, so the caller fills in the structure beforehand.
 */
#include "graphics/CardTable.h"

#include <cstdio>
#include <cstdlib>

#include "core/ParseXML.h"
#include "core/String.h"

void CardTable::Apply(const std::string& rawDescription, const std::string& version,
                      const std::function<bool(int, int)>& modeSupported, CardDefaults& defaults) {
    // The adapter's name without trailing spaces and control characters.
    std::string description = rawDescription;
    while (!description.empty() && (unsigned char)description.back() <= ' ') description.pop_back();
    // Without a name nothing can match, so the defaults stay as they came.
    if (description.empty()) return;
    ParseXML cards;
    cards.Open(String("data\\devices.xml"));
    for (ParseXMLTag card = cards.ReadTag(); !card.atEnd; card = cards.ReadTag()) {
        if (!(card.name == String("CARD")) || card.CountAttributes() < 1) continue;
        // The name has to be the card's first attribute, and the comparison is exact, including
        // letter case.
        ParseXMLTag name = card.GetAttribute(0);
        if (!(name.name == String("name")) || std::string(name.content.c_str()) != description) continue;
        ParseXML items;
        // The card's content is itself markup, so it gets its own reader. The outer loop goes on
        // after a match, so a later card of the same name overrides an earlier one.
        items.SetText(card.content.c_str());
        for (ParseXMLTag item = items.ReadTag(); !item.atEnd; item = items.ReadTag()) {
            const std::string key = item.name.c_str();
            const std::string value = item.content.c_str();
            if (key == "DEFAULTCOLORDEPTH") {
                // Text that is no number gives 0 from atoi and so ends as 16; "24" becomes 16 too.
                int depth = std::atoi(value.c_str());
                defaults.colorDepth = depth == 16 || depth == 32 ? depth : 16;
            } else if (key == "DEFAULTRESOLUTION") {
                int w = 0, h = 0;
                // "1024x768" fills both numbers. The function object is tested before it is
                // called, since calling an empty one throws.
                if (std::sscanf(value.c_str(), "%dx%d", &w, &h) == 2 && w > 0 && h > 0 && modeSupported &&
                    modeSupported(w, h)) {
                    defaults.width = w;
                    defaults.height = h;
                }
            } else if (key == "DEFAULTFULLSCREEN") {
                defaults.fullscreen = String(value).IsTrue();
            } else if (key == "FORCESAFEMODE") {
                if (!String(value).IsTrue()) continue;
                // An entry without a dxversion attribute applies to every version; with one, the
                // text must equal the version exactly.
                bool applies = true;
                for (int i = 0; i < item.CountAttributes(); ++i) {
                    ParseXMLTag attribute = item.GetAttribute(i);
                    if (attribute.name == String("dxversion"))
                        applies = std::string(attribute.content.c_str()) == version;
                }
                if (applies) defaults.forceSafeMode = true;
            }
        }
    }
}
