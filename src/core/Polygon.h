#pragma once

#include <vector>

// A simple polygon and its split into triangles by ear clipping, used to
// draw filled shapes and lightning.
class Polygon {
public:
    struct Vertex {
        float x;
        float y;
    };

    void AddVertex(float x, float y) { mVertices.push_back(Vertex{x, y}); }
    void Clear() {
        mVertices.clear();
        mPieces.clear();
    }

    // Fills Pieces(): lists of vertex indices, all triangles except possibly
    // the last (the vertices left when no more ears are found). Nothing for
    // fewer than 3 vertices.
    void Triangulate();

    const std::vector<Vertex>& Vertices() const { return mVertices; }
    const std::vector<std::vector<int>>& Pieces() const { return mPieces; }

private:
    std::vector<Vertex> mVertices;
    std::vector<std::vector<int>> mPieces;
};
