#pragma once

// A 4 x 4 transform in row-vector convention: a point is a row vector multiplied
// on the left, so the translation sits in the fourth row. Every operation takes
// effect after what the matrix already holds.
class Matrix {
public:
    float m[4][4];

    Matrix() { Identity(); }
    void Identity();
    void Translate(float x, float y, float z = 0.0f);
    void Scale(float sx, float sy, float sz = 1.0f);
    // Rotation about z; positive degrees turn +x towards +y (clockwise on screen).
    void Rotate(float degrees);
    void Multiply(const Matrix& right);  // this = this * right

    float TransformX(float x, float y) const { return x * m[0][0] + y * m[1][0] + m[3][0]; }
    float TransformY(float x, float y) const { return x * m[0][1] + y * m[1][1] + m[3][1]; }
};
