/*
 * Implements the rotation, matrix and colour arithmetic declared in the header. Rotations are
 * built as quaternions and become matrices through Mat4::rotate(), which trs() combines with
 * translation and scale, and which eulerAngles() reads back into angles. Quaternion functions
 * expect unit input unless they normalise it themselves. Matrix builders start from identity or
 * from the all-zero default and fill in only the cells that differ.
 */
#include "platform/math.hpp"

#include <algorithm>

namespace brindle {

Quat Quat::angleAxis(float degrees, Vec3 axis) {
    Vec3 a = axis.normalized();
    // A quaternion holds half the angle: 90 degrees about y gives y = w = 0.7071.
    float h = degrees * kDegToRad * 0.5f;
    float s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
}

Quat Quat::euler(Vec3 d) {
    return angleAxis(d.y, {0, 1, 0}) * angleAxis(d.x, {1, 0, 0}) * angleAxis(d.z, {0, 0, 1});
}

namespace {
// Brings an angle into [0, 360). fmod keeps the sign, so -450 becomes -90 and then 270.
float wrapDegrees(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    if (a >= 360.0f - 1e-4f) a = 0;  // keep 359.99999 from reading as a full turn
    return a;
}
}  // namespace

Vec3 Quat::eulerAngles() const {
    // Inverse of q = qy * qx * qz: read the rotation matrix R = Ry Rx Rz.
    Mat4 r = Mat4::rotate(normalized());
    // Element (1, 2) of Ry Rx Rz is -sin(x). Rounding can push it just past 1, where asin would
    // return NaN, hence the clamp.
    float sx = std::clamp(-r.at(1, 2), -1.0f, 1.0f);
    float ex = std::asin(sx);
    float ey, ez;
    // Away from the poles cos(x) is positive and cancels out of both atan2 calls.
    if (std::abs(sx) < 0.9999f) {
        ey = std::atan2(r.at(0, 2), r.at(2, 2));
        ez = std::atan2(r.at(1, 0), r.at(1, 1));
    } else {  // gimbal lock: fold z into y
        // With x within about 0.8 degrees of 90 or -90, y and z turn about the same axis and only
        // their combination can be recovered. Euler (90, 50, 20) reads back as (90, 30, 0), which
        // is the same rotation.
        ey = std::atan2(-r.at(2, 0), r.at(0, 0));
        ez = 0;
    }
    return {wrapDegrees(ex * kRadToDeg), wrapDegrees(ey * kRadToDeg), wrapDegrees(ez * kRadToDeg)};
}

// Hamilton product: the result turns by b first, then by a, so the order of operands matters.
Quat operator*(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Equals q * v * inverse(q) for a unit q, but needs just two cross products. For 90 degrees about
// y and v = (0, 0, 1), t is (1.414, 0, 0), q.w * t is (1, 0, 0) and the last term is (0, 0, -1),
// so the result is (1, 0, 0).
Vec3 operator*(Quat q, Vec3 v) {
    Vec3 u{q.x, q.y, q.z};
    Vec3 t = 2.0f * Vec3::cross(u, v);
    return v + q.w * t + Vec3::cross(u, t);
}

Quat Quat::normalized() const {
    float l = std::sqrt(x * x + y * y + z * z + w * w);
    // A quaternion of almost no length has no direction to keep and becomes the identity.
    return l > 1e-12f ? Quat{x / l, y / l, z / l, w / l} : Quat{};
}

Quat Quat::slerp(Quat a, Quat b, float t) {
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation; flipping one makes the blend take the shorter way round.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // For rotations less than about 3.6 degrees apart sin(th) nears zero and the division below
    // loses precision, so a straight blend, normalised again, stands in.
    if (d > 0.9995f) {
        return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                    a.w + (b.w - a.w) * t}
            .normalized();
    }
    float th = std::acos(d), s = std::sin(th);
    // The weights are 1 and 0 at t = 0, and 0 and 1 at t = 1. t is not clamped.
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

float Quat::angle(Quat a, Quat b) {
    // The absolute value treats q and -q as equal, which keeps the result within 0 to 180 degrees.
    float d = std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    // The dot product is the cosine of half the angle, hence the doubling; min keeps rounding from
    // taking acos out of its domain.
    return 2.0f * std::acos(std::min(d, 1.0f)) * kRadToDeg;
}

Mat4 Mat4::identity() {
    Mat4 r;
    for (int i = 0; i < 4; ++i) r.at(i, i) = 1;
    return r;
}

Mat4 Mat4::translate(Vec3 t) {
    Mat4 r = identity();
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
}

// Expects a unit quaternion; any other length would add scaling to the matrix.
Mat4 Mat4::rotate(Quat q) {
    Mat4 r = identity();
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z, wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    r.at(0, 0) = 1 - 2 * (yy + zz);
    r.at(0, 1) = 2 * (xy - wz);
    r.at(0, 2) = 2 * (xz + wy);
    r.at(1, 0) = 2 * (xy + wz);
    r.at(1, 1) = 1 - 2 * (xx + zz);
    r.at(1, 2) = 2 * (yz - wx);
    r.at(2, 0) = 2 * (xz - wy);
    r.at(2, 1) = 2 * (yz + wx);
    r.at(2, 2) = 1 - 2 * (xx + yy);
    return r;
}

Mat4 Mat4::scale(Vec3 s) {
    Mat4 r = identity();
    r.at(0, 0) = s.x;
    r.at(1, 1) = s.y;
    r.at(2, 2) = s.z;
    return r;
}

Mat4 Mat4::trs(Vec3 t, Quat r, Vec3 s) {
    // Scale applies first and translation last. With t = (10, 0, 0), 90 degrees about y and scale
    // 2, the point (0, 0, 1) goes to (0, 0, 2), (2, 0, 0) and then (12, 0, 0).
    return translate(t) * rotate(r) * scale(s);
}

// Camera space looks down -z (right-handed view space, as OpenGL expects); the world-to-camera
// matrix of a camera flips z to get there from the left-handed world.
Mat4 Mat4::perspective(float fovYDegrees, float aspect, float nearZ, float farZ) {
    Mat4 r;
    float f = 1.0f / std::tan(fovYDegrees * kDegToRad * 0.5f);
    r.at(0, 0) = f / aspect;
    r.at(1, 1) = f;
    // Maps depth to -1 at the near plane and +1 at the far one. With near 1 and far 3 these cells
    // are -2 and -3: z = -1 gives -1 / 1, z = -3 gives 3 / 3.
    r.at(2, 2) = -(farZ + nearZ) / (farZ - nearZ);
    r.at(2, 3) = -2.0f * farZ * nearZ / (farZ - nearZ);
    // Puts -z into w, so the later divide shrinks distant things.
    r.at(3, 2) = -1.0f;
    return r;
}

Mat4 Mat4::orthographic(float left, float right, float bottom, float top, float nearZ, float farZ) {
    Mat4 r = identity();
    r.at(0, 0) = 2.0f / (right - left);
    r.at(1, 1) = 2.0f / (top - bottom);
    r.at(2, 2) = -2.0f / (farZ - nearZ);
    r.at(0, 3) = -(right + left) / (right - left);
    r.at(1, 3) = -(top + bottom) / (top - bottom);
    r.at(2, 3) = -(farZ + nearZ) / (farZ - nearZ);
    return r;
}

void Mat4::setRow(int r, Vec4 v) {
    at(r, 0) = v.x;
    at(r, 1) = v.y;
    at(r, 2) = v.z;
    at(r, 3) = v.w;
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += a.at(row, k) * b.at(k, c);
            r.at(row, c) = s;
        }
    return r;
}

Vec4 operator*(const Mat4& a, Vec4 v) {
    Vec4 r;
    for (int row = 0; row < 4; ++row)
        r[row] = a.at(row, 0) * v.x + a.at(row, 1) * v.y + a.at(row, 2) * v.z + a.at(row, 3) * v.w;
    return r;
}

Vec3 Mat4::multiplyPoint(Vec3 p) const {
    Vec4 r = *this * Vec4{p.x, p.y, p.z, 1};
    // A point with w near zero has no finite image; it is returned undivided.
    float w = std::abs(r.w) > 1e-12f ? r.w : 1.0f;
    return {r.x / w, r.y / w, r.z / w};
}

// Skips the divide, so it suits matrices whose last row is (0, 0, 0, 1), such as those from trs().
Vec3 Mat4::multiplyPoint3x4(Vec3 p) const {
    Vec4 r = *this * Vec4{p.x, p.y, p.z, 1};
    return {r.x, r.y, r.z};
}

Vec3 Mat4::multiplyVector(Vec3 v) const {
    // w = 0 leaves translation out; rotation and scale still apply.
    Vec4 r = *this * Vec4{v.x, v.y, v.z, 0};
    return {r.x, r.y, r.z};
}

Mat4 Mat4::transpose() const {
    Mat4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r.at(i, j) = at(j, i);
    return r;
}

Mat4 Mat4::inverse() const {
    // Cofactor expansion; a singular matrix yields the zero matrix.
    const auto& a = m;
    // Holds the adjugate, the transposed cofactors, until the determinant is known.
    std::array<float, 16> inv{};
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Reuses the cofactors of one column instead of expanding the determinant again.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Mat4 r;
    // The limit is absolute, so tiny scales count as singular: a uniform scale of 1e-7 has
    // determinant 1e-21 and gives zeros.
    if (std::abs(det) < 1e-20f) return r;
    for (size_t i = 0; i < 16; ++i) r.m[i] = inv[i] / det;
    return r;
}

Color32 Color::toColor32() const {
    // Clamping first keeps the cast within a byte: 1.5 gives 255, and 0.5 gives 127.5, rounded to
    // 128.
    auto c = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {c(r), c(g), c(b), c(a)};
}

Color Color::fromColor32(Color32 c) {
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

}  // namespace brindle
