/*
 * Turns the state of images, raw images and labels into quads and triangles for the Painter, and
 * measures and cleans label text. Drawing starts from two shared helpers: screenQuad gives the
 * corners on the screen and drawColor the final colour, which includes the running fade.
 * CrossFadeAlpha only records a fade; Update moves it on frame by frame, and the next Draw picks
 * up the alpha. Raycast tests the corners of the whole rectangle, so a partly filled or
 * aspect-fitted image still takes hits over its full area. Text drawing and both text measurements
 * go through StripRichText when richText is set, so markup takes up no room.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "engine/core/Time.h"

namespace engine {

REGISTER_COMPONENT(Image)
REGISTER_COMPONENT(Text)
REGISTER_COMPONENT(RawImage)

// ---------------- graphic ----------------

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    if (duration <= 0.0f) {
        SetAlpha(alpha);
        return;
    }
    // Starts from the alpha shown now, so a fade that interrupts another goes on without a jump.
    fadeFrom_ = fadeAlpha_;
    fadeTo_ = alpha;
    fadeDuration_ = duration;
    fadeLeft_ = duration;
    fadeRealTime_ = ignoreTimeScale;
}

void Graphic::Update() {
    // Zero time left means no fade is running. fadeLeft_ becomes positive only together with a
    // positive fadeDuration_, which keeps the division below valid.
    if (fadeLeft_ <= 0.0f) return;
    fadeLeft_ -= fadeRealTime_ ? Time::unscaledDeltaTime : Time::deltaTime;
    // The last step lands exactly on the target, however far the frame overshot the end.
    if (fadeLeft_ <= 0.0f) {
        fadeLeft_ = 0.0f;
        fadeAlpha_ = fadeTo_;
        return;
    }
    // Fading from 1 to 0 over 2 seconds with 0.5 left gives t = 0.75 and an alpha of 0.25.
    float t = 1.0f - fadeLeft_ / fadeDuration_;
    fadeAlpha_ = fadeFrom_ + (fadeTo_ - fadeFrom_) * t;
}

glm::vec4 Graphic::drawColor(float groupAlpha) const {
    // Works on a copy: the fade and the group scale only the alpha, and the color field keeps its
    // value.
    glm::vec4 c = color * tint;
    c.a *= fadeAlpha_ * groupAlpha;
    return c;
}

void Graphic::screenQuad(glm::vec2 out[4]) const {
    glm::vec3 c[4];
    RectTransform* rt = gameObject->GetComponent<RectTransform>();
    // Without a RectTransform all four corners fall on one point, a quad without area that Raycast
    // can't hit.
    if (!rt) {
        for (int i = 0; i < 4; ++i) out[i] = glm::vec2(transform().position());
        return;
    }
    rt->GetWorldCorners(c);
    for (int i = 0; i < 4; ++i) out[i] = glm::vec2(c[i]);
}

void Graphic::Draw(Painter& painter, float groupAlpha) {
    glm::vec2 q[4];
    screenQuad(q);
    painter.DrawQuad(q, nullptr, {0, 0, 1, 1}, drawColor(groupAlpha));
}

bool Graphic::Raycast(const glm::vec2& p) const {
    glm::vec2 q[4];
    screenQuad(q);
    // Inside the convex quad: the same side of every edge.
    int sign = 0;
    // The sign of the cross product tells on which side of the edge a to b the point lies. Only
    // agreement between edges counts, so a mirrored quad with the opposite winding works too. A
    // point exactly on an edge gives 0 and is left to the other edges.
    for (int i = 0; i < 4; ++i) {
        glm::vec2 a = q[i], b = q[(i + 1) % 4];
        float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        int s = cross > 0 ? 1 : cross < 0 ? -1 : 0;
        if (s == 0) continue;
        if (sign == 0) sign = s;
        else if (s != sign) return false;
    }
    // Still 0 when every edge gave 0, as for a quad shrunk to a point: no hit.
    return sign != 0;
}

// ---------------- raw image ----------------

void RawImage::Draw(Painter& painter, float groupAlpha) {
    glm::vec2 q[4];
    screenQuad(q);
    const glm::vec4 col = drawColor(groupAlpha);
    const float w = uvRect.z, h = uvRect.w;
    // Written as !(w > 0) so that NaN is turned away as well. The limit of 64 copies keeps an axis
    // to about 65 pieces, and the quads drawn are the product of both axes.
    if (!(w > 0.0f) || !(h > 0.0f) || !std::isfinite(uvRect.x) || !std::isfinite(uvRect.y) || w > 64.0f || h > 64.0f)
        return;
    // Pieces of [from, from + span] that each lie within one copy of the texture.
    struct Piece {
        float a, b;    // fractions of the quad
        float u0, u1;  // within the texture, 0..1
    };
    // Cuts at whole numbers. From 0.75 with span 0.5 there are two pieces: quad 0 to 0.5 showing
    // texture 0.75 to 1, then quad 0.5 to 1 showing texture 0 to 0.25.
    auto pieces = [](float from, float span) {
        std::vector<Piece> out;
        float at = from;
        const float end = from + span;
        // The small margin avoids a sliver left by rounding. The count ends the loop when from is
        // so large that adding 1 no longer changes the float.
        while (at < end - 1e-6f && out.size() < 80) {
            const float copy = std::floor(at);
            const float next = std::min(end, copy + 1.0f);
            out.push_back({(at - from) / span, (next - from) / span, at - copy, next - copy});
            at = next;
        }
        return out;
    };
    auto lerp = [](glm::vec2 a, glm::vec2 b, float t) { return a + (b - a) * t; };
    for (const Piece& px : pieces(uvRect.x, w))
        for (const Piece& py : pieces(uvRect.y, h)) {
            // q: bottom left, top left, top right, bottom right; py runs from the top down.
            auto at = [&](float fx, float fy) {
                const glm::vec2 top = lerp(q[1], q[2], fx), bottom = lerp(q[0], q[3], fx);
                return lerp(top, bottom, fy);
            };
            // Same corner order as q. py.b is the lower edge of the piece, so it goes with the
            // bottom corners.
            const glm::vec2 c[4] = {at(px.a, py.b), at(px.a, py.a), at(px.b, py.a), at(px.b, py.b)};
            painter.DrawQuad(c, texture.get(), {px.u0, py.u0, px.u1, py.u1}, col);
        }
}

// ---------------- image ----------------

void Image::SetNativeSize() {
    const Sprite* s = activeSprite();
    if (!s) return;
    rectTransform()->SetSize({s->width(), s->height()});
}

void Image::Draw(Painter& painter, float groupAlpha) {
    glm::vec2 q[4];
    screenQuad(q);
    glm::vec4 col = drawColor(groupAlpha);
    const Sprite* s = activeSprite();
    glm::vec4 uv{0, 0, 1, 1};
    auto lerp = [](glm::vec2 a, glm::vec2 b, float t) { return a + (b - a) * t; };
    // ax and ay are half the width and half the height as vectors, so this also holds for a
    // rotated quad. A square picture in a 200 by 100 rectangle halves ax and is drawn 100 by 100.
    if (preserveAspect && s && s->height() > 0) {
        // Shrinks the quad about its centre to the picture's proportions.
        float w = glm::length(q[3] - q[0]), h = glm::length(q[1] - q[0]);
        float want = s->width() / s->height();
        if (w > 0 && h > 0) {
            glm::vec2 c = (q[0] + q[2]) * 0.5f, ax = (q[3] - q[0]) * 0.5f, ay = (q[1] - q[0]) * 0.5f;
            if (w / h > want) ax *= (h * want) / w;
            else ay *= (w / want) / h;
            q[0] = c - ax - ay;
            q[1] = c - ax + ay;
            q[2] = c + ax + ay;
            q[3] = c + ax - ay;
        }
    }
    // Linear fills cut the quad and the UVs by the same fraction, so the picture is uncovered
    // rather than squeezed. uv holds left, top, right, bottom: filling 0.25 from the right moves
    // the left edge to 75% of the width and sets uv.x to 0.75.
    if (type == "Filled") {
        float f = std::clamp(fillAmount, 0.0f, 1.0f);
        if (f <= 0.0f) return;
        if (fillMethod == "Horizontal" || fillMethod == "Vertical") {
            bool horiz = fillMethod == "Horizontal";
            bool fromEnd = fillOrigin == 1;
            glm::vec2 o[4] = {q[0], q[1], q[2], q[3]};
            if (horiz) {
                if (!fromEnd) {
                    q[2] = lerp(o[1], o[2], f);
                    q[3] = lerp(o[0], o[3], f);
                    uv.z = f;
                } else {
                    q[0] = lerp(o[3], o[0], f);
                    q[1] = lerp(o[2], o[1], f);
                    uv.x = 1.0f - f;
                }
            } else {
                if (!fromEnd) {  // from the bottom
                    q[1] = lerp(o[0], o[1], f);
                    q[2] = lerp(o[3], o[2], f);
                    // v runs from the top, so keeping the lower part of the picture raises the top
                    // v.
                    uv.y = 1.0f - f;
                } else {
                    q[0] = lerp(o[1], o[0], f);
                    q[3] = lerp(o[2], o[3], f);
                    uv.w = f;
                }
            }
        } else if (f < 1.0f) {
            // Radial: a fan from the centre over the filled angle.
            static const float startAngles[4] = {-90.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
            float start = glm::radians(startAngles[std::clamp(fillOrigin, 0, 3)]);
            // Angles grow counterclockwise, hence the negative sweep for clockwise. A clockwise
            // quarter from the bottom runs from -90 to -180 degrees, covering the lower left.
            float sweep = glm::two_pi<float>() * f * (fillClockwise ? -1.0f : 1.0f);
            glm::vec2 c = (q[0] + q[2]) * 0.5f, ax = (q[3] - q[0]) * 0.5f, ay = (q[1] - q[0]) * 0.5f;
            auto at = [&](float a) {
                // A point on the rectangle's border in the direction a.
                float dx = std::cos(a), dy = std::sin(a);
                // Dividing by the larger component pushes the point from the circle out to the
                // square: 45 degrees gives the corner (1, 1).
                float k = 1.0f / std::max(std::abs(dx), std::abs(dy));
                glm::vec2 local(dx * k, dy * k);  // -1..1
                Vertex v;
                v.position = c + ax * local.x + ay * local.y;
                v.uv = {(local.x + 1.0f) * 0.5f, 1.0f - (local.y + 1.0f) * 0.5f};
                v.color = col;
                return v;
            };
            Vertex centre;
            centre.position = c;
            centre.uv = {0.5f, 0.5f};
            centre.color = col;
            // 64 steps for a full turn, so a quarter takes 16, and at least 2 for tiny fills.
            int steps = std::max(2, static_cast<int>(std::ceil(64.0f * f)));
            std::vector<Vertex> tris;
            for (int i = 0; i < steps; ++i) {
                tris.push_back(centre);
                tris.push_back(at(start + sweep * static_cast<float>(i) / steps));
                tris.push_back(at(start + sweep * static_cast<float>(i + 1) / steps));
            }
            painter.DrawTriangles(tris, s);
            return;
        }
    }
    // A full radial fill also ends here, as the whole quad.
    painter.DrawQuad(q, s, uv, col);
}

// ---------------- text ----------------

void Text::Draw(Painter& painter, float groupAlpha) {
    if (text.empty()) return;
    glm::vec2 q[4];
    screenQuad(q);
    // Text gets the upright box around the corners, even when the rectangle is rotated.
    glm::vec2 lo = glm::min(glm::min(q[0], q[1]), glm::min(q[2], q[3]));
    glm::vec2 hi = glm::max(glm::max(q[0], q[1]), glm::max(q[2], q[3]));
    RectTransform* rt = gameObject->GetComponent<RectTransform>();
    float scale = 1.0f;
    // Font size follows the rectangle's scale on the screen: a height of 50 shown as 100 pixels
    // turns size 14 into 28.
    if (rt && rt->rect().w > 0) scale = glm::length(q[1] - q[0]) / rt->rect().w;
    int px = static_cast<int>(std::round(fontSize * scale));
    painter.DrawText(richText ? StripRichText(text) : text, {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}, px,
                     drawColor(groupAlpha),
                     TextAnchorFromName(alignment), horizontalOverflow == "Wrap");
}

namespace {
// Advance of one character in font sizes: narrow for Latin, none for the
// combining marks of Thai, a full size for wide scripts and pictures.
float advanceOf(uint32_t cp) {
    if (cp == 0x0E31 || (cp >= 0x0E34 && cp <= 0x0E3A) || (cp >= 0x0E47 && cp <= 0x0E4E)) return 0.0f;
    if (cp < 0x0080) return cp == ' ' ? 0.3f : 0.55f;
    if (cp >= 0x0E00 && cp <= 0x0E7F) return 0.55f;
    return 1.0f;
}

std::vector<float> lineWidths(const std::string& text, int fontSize) {
    // Starts with one line, so empty text still measures one row.
    std::vector<float> widths{0.0f};
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        // Decodes UTF-8: the mask keeps the lead byte's payload and each following byte adds six
        // bits. E2 82 AC becomes 0x2, 0x82, then 0x20AC. The bound on i + k stops a cut-off
        // character from reading past the end.
        uint32_t cp = len == 1 ? c : c & (0x7F >> len);
        for (size_t k = 1; k < len && i + k < text.size(); ++k) cp = (cp << 6) | (text[i + k] & 0x3F);
        i += len;
        if (cp == '\n') {
            widths.push_back(0.0f);
            continue;
        }
        widths.back() += advanceOf(cp) * fontSize;
    }
    return widths;
}
}  // namespace

float Text::preferredWidth() const {
    float w = 0.0f;
    for (float l : lineWidths(richText ? StripRichText(text) : text, fontSize)) w = std::max(w, l);
    return std::ceil(w);
}

float Text::preferredHeight(float width) const {
    float rows = 0.0f;
    for (float l : lineWidths(richText ? StripRichText(text) : text, fontSize))
        rows += horizontalOverflow == "Wrap" && width > 0.0f ? std::max(1.0f, std::ceil(l / width)) : 1.0f;
    return std::ceil(rows * fontSize * 1.2f);
}

std::string EscapeRichText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    // Each input character is looked at once, so the "&" of an inserted escape isn't escaped
    // again.
    for (char c : text) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else out += c;
    }
    return out;
}

std::string StripRichText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            size_t end = text.find('>', i);
            std::string tag = end == std::string::npos ? "" : text.substr(i, end - i + 1);
            // Any other "<", or one that is never closed, stays as text. A tag that matches isn't
            // empty, so end is a valid position here.
            if (tag == "</color>" || (tag.rfind("<color=", 0) == 0 && tag.size() <= 24)) {
                i = end + 1;
                continue;
            }
        } else if (text[i] == '&') {
            bool matched = false;
            // The decoded character isn't read again: "&amp;lt;" comes out as "&lt;", which makes
            // this the exact inverse of EscapeRichText.
            for (auto [escape, ch] : {std::pair{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}})
                if (text.compare(i, std::char_traits<char>::length(escape), escape) == 0) {
                    out += ch;
                    i += std::char_traits<char>::length(escape);
                    matched = true;
                    break;
                }
            if (matched) continue;
        }
        out += text[i++];
    }
    return out;
}

}  // namespace engine
