#pragma once

#include "graphics/Rect.h"

#include <memory>

class TextureSurface;

// One page of a page set: its surface and the tree of free space inside it.
// A leaf without children is free; a node with children holds an allocation
// in its top-left corner.
class TexturePage {
public:
    TexturePage(int width, int height, bool withSurface = true);
    ~TexturePage();

    // Places a w x h block (padding already included); false when it does not fit.
    bool Insert(float w, float h, float& x, float& y);

    struct Node {
        Rect area;
        std::unique_ptr<Node> first, second;
    };
    const Node& Root() const { return mRoot; }
    std::shared_ptr<TextureSurface> surface;

private:
    bool Insert(Node& node, float w, float h, float& x, float& y);
    Node mRoot;
};
