/*
 * Places blocks on a page by splitting free rectangles in a binary tree. Insert goes down to the
 * first leaf that is large enough, puts the block in its corner and turns the remaining space into
 * two new leaves. Single blocks are not given back.
 */
#include "graphics/TexturePage.h"

#include "graphics/TextureSurface.h"

#include <cmath>
#include <vector>

TexturePage::TexturePage(int width, int height, bool withSurface) {
    mRoot.area = Rect(0, 0, (float)width, (float)height);
    if (withSurface) surface = std::make_shared<TextureSurface>(width, height);
}

TexturePage::~TexturePage() {
    // Free the tree without deep recursion: long chains of nodes build up on a full page.
    std::vector<std::unique_ptr<Node>> pending;
    if (mRoot.first) pending.push_back(std::move(mRoot.first));
    if (mRoot.second) pending.push_back(std::move(mRoot.second));
    while (!pending.empty()) {
        std::unique_ptr<Node> n = std::move(pending.back());
        pending.pop_back();
        if (n->first) pending.push_back(std::move(n->first));
        if (n->second) pending.push_back(std::move(n->second));
    }
}

bool TexturePage::Insert(float w, float h, float& x, float& y) { return Insert(mRoot, w, h, x, y); }

bool TexturePage::Insert(Node& node, float w, float h, float& x, float& y) {
    // Both children are created together, so testing first is enough to recognise a split node.
    if (node.first) return Insert(*node.first, w, h, x, y) || Insert(*node.second, w, h, x, y);
    const Rect& a = node.area;
    if (w > a.width || h > a.height) return false;
    x = a.x;
    y = a.y;
    float dh = std::floor(a.height - h), dw = std::floor(a.width - w);
    node.first = std::make_unique<Node>();
    node.second = std::make_unique<Node>();
    // The larger leftover keeps its full side. A 30 x 60 block in a 100 x 100 leaf leaves 30 x 40
    // below it and 70 x 100 to its right.
    if (dh < dw) {
        node.first->area = Rect(a.x, a.y + h, w, dh);
        node.second->area = Rect(a.x + w, a.y, dw, a.height);
    } else {
        node.first->area = Rect(a.x + w, a.y, dw, h);
        node.second->area = Rect(a.x, a.y + h, a.width, dh);
    }
    return true;
}
