/*
 * Builds up a 4 x 4 transform by multiplying further steps on the right. Translate, Scale and
 * Rotate each fill in an identity matrix and pass it to Multiply, so call order matters: a Scale
 * after a Translate scales the offset too.
 */
#include "graphics/Matrix.h"

#include <cmath>

void Matrix::Identity() {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) m[r][c] = r == c ? 1.0f : 0.0f;
}

void Matrix::Multiply(const Matrix& b) {
    // Built aside because each old row is needed for all four columns; this also lets b be the
    // same matrix.
    float out[4][4];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out[r][c] = m[r][0] * b.m[0][c] + m[r][1] * b.m[1][c] + m[r][2] * b.m[2][c] + m[r][3] * b.m[3][c];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) m[r][c] = out[r][c];
}

void Matrix::Translate(float x, float y, float z) {
    Matrix t;
    t.m[3][0] = x;
    t.m[3][1] = y;
    t.m[3][2] = z;
    Multiply(t);
}

void Matrix::Scale(float sx, float sy, float sz) {
    Matrix s;
    s.m[0][0] = sx;
    s.m[1][1] = sy;
    s.m[2][2] = sz;
    Multiply(s);
}

void Matrix::Rotate(float degrees) {
    // Single-precision pi as the game has always used it, so angles match old data exactly.
    const float pi = 3.1415925f;
    float a = degrees * pi / 180.0f;
    float c = std::cos(a), s = std::sin(a);
    Matrix r;
    r.m[0][0] = c;
    r.m[0][1] = s;
    r.m[1][0] = -s;
    r.m[1][1] = c;
    Multiply(r);
}
