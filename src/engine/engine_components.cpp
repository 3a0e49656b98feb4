// Registers the engine's own components with their designer fields.
#include "engine/audio.h"
#include "engine/class_registry.h"
#include "engine/physics.h"
#include "engine/row_layout.h"
#include "engine/ui.h"

namespace horde {
namespace {

// Screen-space controls share the placement fields of ScreenRect.
template <class T>
void withRect(ClassBuilder<T>& b, ScreenRect T::*rect) {
  // Two member pointers reach each value: rect picks the ScreenRect inside T, the second picks the
  // member inside that. The anchor list takes both center and centre, while Label's align lists
  // only center.
  b.nestedField("anchor", rect, &ScreenRect::anchor)
      .oneOf({"center", "centre", "top", "bottom", "left", "right", "top-left", "top-right",
              "bottom-left", "bottom-right"})
      .nestedField("offset", rect, &ScreenRect::offset)
      .nestedField("size", rect, &ScreenRect::size)
      .nestedField("screenSpace", rect, &ScreenRect::screenSpace);
}

}  // namespace

// The quoted names are what the registry gets, independent of the C++ identifiers beside them:
// renaming a member only changes its pointer here, while changing a string changes the designer
// field's name. A range or oneOf names no field, so it must stay right behind the one it limits.
void registerEngineComponents(ClassRegistry& r) {
  // Taken from Physics, so the bounds given to designers follow when its constants change.
  // Quantities with a direction get -kMax to kMax; magnitudes such as mass and drag start at 0.
  constexpr double kMax = Physics::kValueLimit;
  // Offsets have a limit of their own, with both signs because a collider may sit on either side
  // of its object.
  constexpr double kOffset = Physics::kOffsetLimit;
  r.add<Body>("Body")
      .summary("physics body: dynamic, kinematic or static")
      .field("bodyType", &Body::bodyType)
      .oneOf({"dynamic", "kinematic", "static"})
      .field("mass", &Body::mass)
      .range(0, kMax)
      .field("gravityScale", &Body::gravityScale)
      .range(-kMax, kMax)
      .field("linearDrag", &Body::linearDrag)
      .range(0, kMax)
      .field("fixedRotation", &Body::fixedRotation)
      .field("startVelocity", &Body::startVelocity)
      .range(-kMax, kMax);
  r.add<BoxCollider>("BoxCollider")
      .summary("box collider; a trigger reports contacts without pushing")
      .field("size", &BoxCollider::size)
      .range(0, kMax)
      .field("offset", &BoxCollider::offset)
      .range(-kOffset, kOffset)
      .field("isTrigger", &BoxCollider::isTrigger)
      .field("friction", &BoxCollider::friction)
      .range(0, kMax);
  r.add<CircleCollider>("CircleCollider")
      .summary("circle collider")
      .field("radius", &CircleCollider::radius)
      .range(0, kMax)
      .field("offset", &CircleCollider::offset)
      .range(-kOffset, kOffset)
      .field("isTrigger", &CircleCollider::isTrigger)
      .field("friction", &CircleCollider::friction)
      .range(0, kMax);
  r.add<Camera>("Camera")
      .summary("the view of the world, centred on its object")
      .field("orthographicSize", &Camera::orthographicSize)
      .field("background", &Camera::background);
  // Unlike Image, this class does not go through withRect: it registers its own size, and no
  // anchor, offset or screenSpace.
  r.add<SpriteRenderer>("SpriteRenderer")
      .summary("a picture in the world")
      .field("picture", &SpriteRenderer::picture)
      .field("color", &SpriteRenderer::color)
      .field("size", &SpriteRenderer::size)
      .field("sortingOrder", &SpriteRenderer::sortingOrder)
      .field("flipX", &SpriteRenderer::flipX);
  r.add<AudioSource>("AudioSource")
      .summary("plays its clip, or layers clips once")
      .field("clip", &AudioSource::clip)
      .field("volume", &AudioSource::volume)
      .field("loop", &AudioSource::loop)
      .field("playOnCreate", &AudioSource::playOnCreate)
      .field("music", &AudioSource::music);

  // With start 10 and step -3, the child at i = 2 is placed at 10 + 2 * -3 = 4.
  r.add<RowLayout>("RowLayout")
      .summary("places its children in a row: start + i * step")
      .field("start", &RowLayout::start)
      .field("step", &RowLayout::step);

  // The chain is an argument, so it runs before the body of withRect: Label's own fields are
  // registered first, the four shared ones after them. T is deduced from the builder and from
  // &Label::rect, which must agree on the class.
  withRect(r.add<Label>("Label")
               .summary("text on the screen (or in the world)")
               .field("text", &Label::text)
               .field("fontSize", &Label::fontSize)
               .field("color", &Label::color)
               .field("align", &Label::align)
               .oneOf({"left", "center", "right"}),
           &Label::rect);
  // A Bindings value is already a list, and its copy sends every target through the CopyMapping. A
  // button bound to an object of its own template therefore ends up, once copied, bound to the
  // copy of that object.
  withRect(r.add<Button>("Button")
               .summary("on-screen button; press, release and hover call bound operations")
               .bindings("onPress", &Button::onPress)
               .bindings("onRelease", &Button::onRelease)
               .bindings("onHover", &Button::onHover)
               .field("keys", &Button::keys)
               .field("interactable", &Button::interactable)
               .field("picture", &Button::picture)
               .field("color", &Button::color),
           &Button::rect);
  // The limits are data of each slider, so value gets no constant range here.
  withRect(r.add<Slider>("Slider")
               .summary("a value in a range, dragged by the player")
               .field("minValue", &Slider::minValue)
               .field("maxValue", &Slider::maxValue)
               .field("value", &Slider::value)
               .bindings("onChange", &Slider::onChange),
           &Slider::rect);
  withRect(r.add<TextField>("TextField")
               .summary("a text input field")
               .field("text", &TextField::text)
               .field("placeholder", &TextField::placeholder)
               .field("characterLimit", &TextField::characterLimit)
               .bindings("onSubmit", &TextField::onSubmit),
           &TextField::rect);
  withRect(r.add<Image>("Image")
               .summary("a picture on the screen")
               .field("picture", &Image::picture)
               .field("color", &Image::color),
           &Image::rect);
}

}  // namespace horde
