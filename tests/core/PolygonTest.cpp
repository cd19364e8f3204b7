/*
 * Checks that a polygon is cut into pieces that cover it exactly, whichever way its vertices run.
 * Vertices are added in order, Triangulate fills the pieces, and each piece is a list of indices
 * into the vertices. The main check compares the summed area of the pieces with that of the whole
 * shape.
 */
#include "core/Polygon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {
// Sums the cross products of neighbouring corners and halves the result; the modulo joins the last
// corner to the first. For (0,0), (10,0), (0,10) the sum is 100 and the area 50. The absolute
// value makes the winding irrelevant.
float Area(const Polygon& polygon, const std::vector<int>& indices) {
    float sum = 0;
    for (size_t i = 0; i < indices.size(); ++i) {
        const auto& a = polygon.Vertices()[static_cast<size_t>(indices[i])];
        const auto& b = polygon.Vertices()[static_cast<size_t>(indices[(i + 1) % indices.size()])];
        sum += a.x * b.y - b.x * a.y;
    }
    return std::fabs(sum) / 2;
}

Polygon Make(std::initializer_list<Polygon::Vertex> vertices) {
    Polygon polygon;
    for (const auto& v : vertices) polygon.AddVertex(v.x, v.y);
    return polygon;
}
}  // namespace

TEST(PolygonTest, FewerThanThreeVerticesGiveNothing) {
    Polygon polygon = Make({{0, 0}, {1, 0}});
    polygon.Triangulate();
    EXPECT_TRUE(polygon.Pieces().empty());
}

TEST(PolygonTest, ATriangleIsOnePiece) {
    Polygon polygon = Make({{0, 0}, {10, 0}, {0, 10}});
    polygon.Triangulate();
    ASSERT_EQ(polygon.Pieces().size(), 1u);
    EXPECT_EQ(polygon.Pieces()[0], (std::vector<int>{0, 1, 2}));
}

TEST(PolygonTest, AConvexShapeSplitsIntoTriangles) {
    Polygon polygon = Make({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    polygon.Triangulate();
    ASSERT_EQ(polygon.Pieces().size(), 2u);
    EXPECT_EQ(polygon.Pieces()[1].size(), 3u);
}

// A concave corner is never clipped as an ear: the pieces cover exactly the
// shape's own area.
TEST(PolygonTest, PiecesCoverTheShapeInEitherWinding) {
    std::vector<std::vector<Polygon::Vertex>> shapes = {
        {{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}},  // L
        {},                                                        // star, below
    };
    for (int i = 0; i < 10; ++i) {
        // Radii of 50 and 20 alternate in steps of 36 degrees, giving a five-pointed star whose
        // inner corners are concave.
        float r = i % 2 == 0 ? 50.0f : 20.0f;
        float a = static_cast<float>(i) * 0.6283185f;
        shapes[1].push_back({100 + r * std::sin(a), 100 - r * std::cos(a)});
    }
    for (const auto& shape : shapes) {
        for (bool reversed : {false, true}) {
            Polygon polygon;
            for (size_t i = 0; i < shape.size(); ++i) {
                const auto& v = shape[reversed ? shape.size() - 1 - i : i];
                polygon.AddVertex(v.x, v.y);
            }
            polygon.Triangulate();
            std::vector<int> all;
            for (int i = 0; i < static_cast<int>(shape.size()); ++i) all.push_back(i);
            float total = 0;
            for (size_t k = 0; k < polygon.Pieces().size(); ++k) {
                const auto& piece = polygon.Pieces()[k];
                // Only the last piece may have more than three corners.
                if (k + 1 < polygon.Pieces().size()) {
                    EXPECT_EQ(piece.size(), 3u);
                }
                EXPECT_GE(piece.size(), 3u);
                total += Area(polygon, piece);
            }
            // Piece areas are all positive, so a triangle cut outside the shape would raise the
            // total instead of cancelling out.
            EXPECT_NEAR(total, Area(polygon, all), 0.01f) << shape.size() << (reversed ? " reversed" : "");
        }
    }
}
