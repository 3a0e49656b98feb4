// The F3 overlay: every collider of the physics world outlined in the
// camera's view, and a few lines of numbers at the top left, on strips
// that stay inside the screen at any window size.
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "frontend/logical_scale.h"
#include "frontend/renderer.h"

namespace horde::frontend {
namespace {

// Outlines physics shapes by role and state, then prints lines of text. A sensor gets its own
// colour whatever its body is; other fixtures are coloured by body type, and dynamic ones also by
// whether they are awake. drawDebug walks each body's fixtures, takes their points from body space
// to world space to the screen, and draws them as one connected line. Shapes go straight to SDL
// while the text uses the batch, so the order of the flushes matters.
Rgba colliderColor(const b2Fixture& f) {
  if (f.IsSensor()) return {255, 96, 255, 255};
  const b2Body& b = *f.GetBody();
  if (b.GetType() == b2_staticBody) return {96, 255, 96, 255};
  if (b.GetType() == b2_kinematicBody) return {96, 160, 255, 255};
  return b.IsAwake() ? Rgba{255, 224, 96, 255} : Rgba{160, 160, 160, 255};
}

}  // namespace

int overlayTextSize(int size, float screenScale) {
  float least = 11 / std::max(screenScale, 0.1f);
  return std::max(size, static_cast<int>(std::ceil(least)));
}

void Renderer::drawDebug(World& world, const std::vector<std::string>& lines, float screenScale) {
  batch_.flush();  // the lines are drawn straight away
  LogicalScale scaled(r_, batch_.screen());
  b2World& physics = world.physics().native();
  auto point = [&](b2Vec2 p) {
    Vec2 l = view_.toLogical({p.x, p.y});
    return SDL_FPoint{l.x, kLogicalHeight - l.y};
  };
  std::vector<SDL_FPoint> pts;
  for (b2Body* b = physics.GetBodyList(); b; b = b->GetNext()) {
    const b2Transform& xf = b->GetTransform();
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      pts.clear();
      const b2Shape* shape = f->GetShape();
      if (shape->GetType() == b2Shape::e_polygon) {
        auto* poly = static_cast<const b2PolygonShape*>(shape);
        for (int i = 0; i < poly->m_count; ++i)
          pts.push_back(point(b2Mul(xf, poly->m_vertices[i])));
        if (!pts.empty()) pts.push_back(pts.front());
      } else if (shape->GetType() == b2Shape::e_circle) {
        auto* circle = static_cast<const b2CircleShape*>(shape);
        b2Vec2 c = b2Mul(xf, circle->m_p);
        constexpr int kSegments = 24;
        for (int i = 0; i <= kSegments; ++i) {
          float a = 6.2831853f * static_cast<float>(i) / kSegments + xf.q.GetAngle();
          pts.push_back(point(c + circle->m_radius * b2Vec2(std::cos(a), std::sin(a))));
        }
        pts.push_back(point(c));  // a spoke shows the rotation
      } else if (shape->GetType() == b2Shape::e_edge) {
        auto* edge = static_cast<const b2EdgeShape*>(shape);
        pts = {point(b2Mul(xf, edge->m_vertex1)), point(b2Mul(xf, edge->m_vertex2))};
      }
      Rgba c = colliderColor(*f);
      SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, 255);
      if (pts.size() > 1) SDL_RenderDrawLinesF(r_, pts.data(), static_cast<int>(pts.size()));
    }
  }
  scaled.end();
  // The numbers, on dark strips at the top left.
  int size = overlayTextSize(16, screenScale);
  drawTextLines(lines, 6, kLogicalHeight - 6, 0, kLogicalWidth * 0.42f, size, {255, 255, 255, 255},
                {0, 0, 0, 170}, false, &debugBottom_);
}

int Renderer::drawTextLines(const std::vector<std::string>& lines, float left, float top,
                            float bottom, float width, int size, Rgba color, Rgba strip, bool solid,
                            float* end) {
  batch_.flush();  // each line's texture goes straight after it is drawn
  // Made at the output's scale, drawn at its own size.
  float k = textScale();
  TextStyle style;
  style.size = std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * k)));
  style.color = color;
  style.wrapWidth = static_cast<int>((width - 8) * k);
  float y = top;
  int drawn = 0;
  for (const std::string& line : lines) {
    TextTexture t = fonts_.render(r_, line.empty() ? " " : line, style);
    if (!t.texture) continue;
    float w = static_cast<float>(t.width) / k, h = static_cast<float>(t.height) / k;
    if (y - h - 2 < bottom) {
      SDL_DestroyTexture(t.texture);
      break;
    }
    y -= h + 2;
    fill({left, y, solid ? width : w + 8, h + 2}, strip);
    copy(t.texture, nullptr, toSdl({left + 4, y + 1, w, h}));
    batch_.flush();  // before its texture goes
    SDL_DestroyTexture(t.texture);
    ++drawn;
  }
  if (end) *end = y;
  return drawn;
}

}  // namespace horde::frontend
