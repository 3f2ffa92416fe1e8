// Vectors, quaternions, 4x4 matrices, rectangles and colours of the engine runtime.
//
// Conventions: y up, left-handed world; Euler angles in degrees, applied z, then x, then y;
// matrices are column-major (m[col][row] via at(row, col)) and transform column vectors,
// so `a * b` applies b first. Colours are 8-bit RGBA (Color32) or float RGBA (Color).
#pragma once

#include <array>
#include <cmath>
#include <cstdint>

namespace brindle {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend constexpr bool operator==(Vec2, Vec2) = default;
    float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    friend constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr Vec3 operator*(float s, Vec3 a) { return a * s; }
    friend constexpr Vec3 operator/(Vec3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
    constexpr Vec3& operator+=(Vec3 b) { return *this = *this + b; }
    friend constexpr bool operator==(Vec3, Vec3) = default;
    static constexpr Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static constexpr Vec3 cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    float length() const { return std::sqrt(dot(*this, *this)); }
    Vec3 normalized() const {
        float l = length();
        return l > 1e-12f ? *this / l : Vec3{};
    }
    static constexpr Vec3 one() { return {1, 1, 1}; }
};

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    friend constexpr bool operator==(Vec4, Vec4) = default;
    float& operator[](int i) { return i == 0 ? x : i == 1 ? y : i == 2 ? z : w; }
    float operator[](int i) const { return i == 0 ? x : i == 1 ? y : i == 2 ? z : w; }
};

// Unit quaternion for rotations.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    friend constexpr bool operator==(Quat, Quat) = default;
    static Quat angleAxis(float degrees, Vec3 axis);
    // z, then x, then y (degrees): q = qy * qx * qz.
    static Quat euler(Vec3 degrees);
    Vec3 eulerAngles() const;  // each in [0, 360)
    friend Quat operator*(Quat a, Quat b);
    friend Vec3 operator*(Quat q, Vec3 v);
    Quat inverse() const { return {-x, -y, -z, w}; }
    Quat normalized() const;
    static Quat slerp(Quat a, Quat b, float t);
    static float angle(Quat a, Quat b);  // degrees between two rotations
};

struct Mat4 {
    std::array<float, 16> m{};  // column-major
    float& at(int row, int col) { return m[static_cast<size_t>(col * 4 + row)]; }
    float at(int row, int col) const { return m[static_cast<size_t>(col * 4 + row)]; }
    static Mat4 identity();
    static Mat4 translate(Vec3 t);
    static Mat4 rotate(Quat q);
    static Mat4 scale(Vec3 s);
    static Mat4 trs(Vec3 t, Quat r, Vec3 s);
    static Mat4 perspective(float fovYDegrees, float aspect, float nearZ, float farZ);
    static Mat4 orthographic(float left, float right, float bottom, float top, float nearZ, float farZ);
    Vec4 row(int r) const { return {at(r, 0), at(r, 1), at(r, 2), at(r, 3)}; }
    void setRow(int r, Vec4 v);
    Vec4 column(int c) const { return {at(0, c), at(1, c), at(2, c), at(3, c)}; }
    friend Mat4 operator*(const Mat4& a, const Mat4& b);
    friend Vec4 operator*(const Mat4& a, Vec4 v);
    Vec3 multiplyPoint(Vec3 p) const;  // with perspective divide
    Vec3 multiplyPoint3x4(Vec3 p) const;
    Vec3 multiplyVector(Vec3 v) const;
    Mat4 inverse() const;
    Mat4 transpose() const;
    friend bool operator==(const Mat4&, const Mat4&) = default;
};

// Pixel rectangle: x, y of the top-left (interface) or bottom-left (screen) corner, per API.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr bool contains(Vec2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    friend constexpr bool operator==(Rect, Rect) = default;
};

struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    friend constexpr bool operator==(Color32, Color32) = default;
};

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    friend constexpr bool operator==(Color, Color) = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    Color32 toColor32() const;
    static Color fromColor32(Color32 c);
};

}  // namespace brindle
