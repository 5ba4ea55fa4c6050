// A message style's copies: making one, the drifting and stacked motions, the lucky entrance.
#include "levelflow/message.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "levelflow/message_manager.h"
#include "platform/core/engine.h"
#include "platform/core/scene_loader.h"
#include "platform/core/time.h"
#include "platform/render/sprite_renderer.h"
#include "platform/services/random.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "progression/stored_state/stored_text.h"
#include "tweens/async_effector.h"
#include "tweens/transform_extensions.h"
#include "tweens/ui_graphic_extensions.h"

using AsyncOperands::AsyncEffector;
using AsyncOperands::LerpCurves;
using AsyncOperands::TimeSteps;
using platform::Color;
using platform::CornerGradient;
using platform::TextLabel;
using platform::Transform;

// Turns one message request into an animated copy of the style's text template. ShowMessage picks
// the stacked or the drifting path, and both go through MakeCopy, which builds, places and colours
// the copy before further motion is set on it. Each path then starts its own fade and a timed
// removal, so the returned label is short-lived. This list is shared by all styles: a stacked
// message first moves the older entries, then adds itself.
std::vector<platform::Ref<platform::Transform>> Message::stack;

namespace {

// Labels a style in error texts: the type alone when the name is empty, otherwise the type
// followed by the name in single quotes.
std::string StyleName(const Message& m) {
  return StoredText::EnumName(m.type) + (m.name.empty() ? "" : " '" + m.name + "'");
}

}  // namespace

TextLabel* Message::ShowMessage(const std::string& message, std::optional<glm::vec3> pos,
                                std::optional<Color> withColor, std::optional<CornerGradient> grad,
                                const platform::SpriteRef& iconToShow, std::optional<float> scale,
                                platform::Ref<Transform> parent) {
  // Binds to the caller's gradient or the style's own without copying; both outlive the call.
  const CornerGradient& corners = grad ? *grad : gradient;
  // A parent destroyed before the call counts as none: nothing may be put under it.
  Transform* liveParent = parent.get();
  if (type == Type::Stack)
    return ShowStacked(message, withColor, corners, iconToShow, scale, liveParent);
  return ShowDrifting(message, pos, withColor, corners, iconToShow, scale, liveParent);
}

// Order matters here: parent first, then layout, then scale and position, so that neither
// reparenting nor layout undoes the placement.
TextLabel& Message::MakeCopy(const std::string& message, std::optional<glm::vec3> pos,
                             std::optional<Color> withColor, const CornerGradient& corners,
                             std::optional<float> scale, Transform* parent, bool lucky) {
  if (text.empty()) {
    throw std::invalid_argument("Message style " + StyleName(*this) + " has no text template.");
  }
  platform::Scene& scene = platform::Engine::Current().scene();
  platform::SceneObject& copy = platform::SceneLoader(scene).Instantiate(text);
  TextLabel* label = copy.GetComponent<TextLabel>();
  if (!label) {
    // The copy already exists in the scene, so it is destroyed before the throw; otherwise a
    // failed call would leave it behind.
    scene.DestroyImmediate(copy);
    throw std::invalid_argument("Message style " + StyleName(*this) + ": template '" + text.name +
                                "' has no TextLabel on its root.");
  }
  Transform& tr = copy.transform();
  if (Transform* holder = parent ? parent : textHolder.get()) tr.SetParent(holder, false);
  // A new interface element is laid out once; do it now so the placement below stands.
  if (copy.GetComponent<platform::RectTransform>()) platform::Canvas::ForceLayout();

  // The template's own scale must be read before it is zeroed, because the target multiplies it: a
  // template at 2 with `scale` 1.5 grows to 3.
  const glm::vec3 s0 = tr.localScale();
  tr.SetLocalScale(glm::vec3(0.0f));
  const glm::vec3 target = scale.value_or(1.0f) * s0;
  if (lucky) {
    label->StartRoutine(StartScale(*label, target, parent != nullptr, moveCurve));
  } else {
    AsyncOperands::TransformExtensions::AsyncScale(
        tr, target, kPopSeconds, AsyncEffector(LerpCurves::OutBack, 0, 0, TimeSteps::Update));
  }
  label->SetText(message);
  label->SetColor(withColor.value_or(color));
  // The position is in world space and independent of the parent: without `pos` the copy goes to
  // textHolder even when another parent was given, and without either it stays where instantiation
  // and parenting put it.
  if (pos) {
    tr.SetPosition(*pos);
  } else if (textHolder) {
    tr.SetPosition(textHolder->position());
  }
  if (useGradient) {
    label->SetGradient(corners);
    label->SetEnableGradient(true);
  }
  return *label;
}

TextLabel* Message::ShowDrifting(const std::string& message, std::optional<glm::vec3> pos,
                                 std::optional<Color> withColor, const CornerGradient& corners,
                                 const platform::SpriteRef& iconToShow, std::optional<float> scale,
                                 Transform* parent) {
  // The text alone selects the lucky entrance, so any drifting message with exactly this wording
  // gets it.
  const bool lucky = message == MessageManager::luckyMessage;
  TextLabel& label = MakeCopy(message, pos, withColor, corners, scale, parent, lucky);
  Transform& tr = label.transform();
  // The fade ends together with the removal: with a duration of 0.7 it waits 0.5 s and then runs
  // for 0.2 s.
  AsyncOperands::UIGraphicExtensions::AsyncColor(
      label, Color::clear(), kFadeSeconds,
      AsyncEffector(LerpCurves::Lineer, duration - kFadeSeconds, 0, TimeSteps::Update));

  const glm::vec3 start = tr.localPosition();
  glm::vec3 offset{0.0f, 1.0f, 0.0f};
  if (randomizeMove) {
    // Two named draws, in order, so a seeded run repeats on every compiler.
    const float r1 = platform::Random::Value();
    const float r2 = platform::Random::Value();
    // Draws of 0.25 and 0.5 give an offset of (-0.25, 1, 0): sideways either way, but upward for
    // draws between 0 and 1.
    offset = {r1 - 0.5f, r2 + 0.5f, 0.0f};
  }
  float delay = 0;
  if (doesShake) {
    AsyncOperands::TransformExtensions::AsyncShake(tr, kShakeSeconds, shakeSharpness,
                                                   shakeIntensity, parent != nullptr);
    delay = kShakeSeconds;
  }
  // The effector gets its own shared copy of the curve, so it doesn't depend on this style staying
  // alive or unchanged.
  const AsyncEffector drift =
      moveCurve.keys().empty()
          ? AsyncEffector(LerpCurves::Lineer, delay, 0, TimeSteps::Update)
          : AsyncEffector(LerpCurves::Lineer, delay, 0, TimeSteps::Update,
                          std::make_shared<const platform::EasingCurve>(moveCurve));
  AsyncOperands::TransformExtensions::AsyncLocalMove(tr, start + offset, duration, drift);
  StartRemoval(label, duration);
  // A drifting message falls back to the style's icon; a stacked one uses only the icon it was
  // given.
  ShowIcon(label, iconToShow.empty() ? icon : iconToShow);
  return &label;
}

TextLabel* Message::ShowStacked(const std::string& message, std::optional<Color> withColor,
                                const CornerGradient& corners,
                                const platform::SpriteRef& iconToShow, std::optional<float> scale,
                                Transform* parent) {
  TextLabel& label = MakeCopy(message, std::nullopt, withColor, corners, scale, parent, false);
  // The new message isn't in the list yet, so with three live entries the oldest goes to 3 offsets
  // above the base and the latest to 1. Erasing shifts the next entry into place, hence no
  // increment there.
  for (size_t i = 0; i < stack.size();) {
    if (!stack[i]) {
      stack.erase(stack.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    const float base = stackHolder ? stackHolder->position().y : 0.0f;
    const float y = base + stackOffset * static_cast<float>(stack.size() - i);
    AsyncOperands::TransformExtensions::AsyncMoveY(*stack[i], y, kStackMoveSeconds);
    ++i;
  }
  ShowIcon(label, iconToShow);
  stack.emplace_back(&label.transform());
  // With a duration of 0.7 the message holds for 1 s, fades for 0.7 s and is removed at 1.7 s.
  AsyncOperands::UIGraphicExtensions::AsyncColor(
      label, Color::clear(), duration,
      AsyncEffector(LerpCurves::Lineer, kStackHoldSeconds, 0, TimeSteps::Update));
  StartRemoval(label, duration + kStackHoldSeconds);
  return &label;
}

float Message::MoveProgress(const platform::EasingCurve& curve, float t) {
  return curve.keys().empty() ? t : curve.Evaluate(t);
}

// The curve and target are taken by value because the routine keeps running after the caller
// returns.
platform::Routine Message::StartScale(TextLabel& label, glm::vec3 target, bool local,
                                      platform::EasingCurve curve) {
  // Runs on the copy itself, so it ends with it.
  Transform& tr = label.transform();
  float t = 0;
  do {
    t += platform::Time::FrameSeconds() * kLuckyPopSpeed;
    // Squaring makes the pop start slowly: at t = 0.5 the scale is a quarter of the target. The
    // cap stops a long frame from overshooting.
    tr.SetLocalScale(target * std::min(t * t, 1.0f));
    co_await platform::NextFrame();
  } while (t < 1);

  // Read only after the pop, so the rise starts from wherever the copy is by then. Local
  // coordinates let it follow a given parent.
  const glm::vec3 sp = local ? tr.localPosition() : tr.position();
  const glm::vec3 ep = sp + glm::vec3(0.0f, 1.0f, 0.0f);
  const Color c0 = label.color();
  t = 0;
  float t1 = 0;
  while (t < 1) {
    t += platform::Time::FrameSeconds() * kLuckyRiseSpeed;
    // The clamp holds the copy between start and end even if t passes 1 or the curve overshoots.
    const glm::vec3 p = sp + (ep - sp) * std::clamp(MoveProgress(curve, t), 0.0f, 1.0f);
    if (local) {
      tr.SetLocalPosition(p);
    } else {
      tr.SetPosition(p);
    }
    // The remaining 0.3 of the rise takes about 0.21 s at speed 1.43, just enough for the 0.2 s
    // fade.
    if (t > kLuckyFadeFrom) {
      t1 += platform::Time::FrameSeconds() * kLuckyFadeSpeed;
      label.SetColor(c0 + (Color::clear() - c0) * std::min(t1, 1.0f));
    }
    co_await platform::NextFrame();
  }
}

void Message::ShowIcon(TextLabel& label, const platform::SpriteRef& iconToShow) {
  // An empty icon leaves the template's sprite as it is.
  if (iconToShow.empty()) return;
  if (auto* sprite = label.GetComponentInChildren<platform::SpriteRenderer>()) {
    sprite->SetSprite(iconToShow);
  }
}

void Message::StartRemoval(TextLabel& label, float delay) {
  platform::Component* owner = MessageManager::Instance.get();
  if (!owner) owner = &label;
  owner->StartRoutine(MessageManager::KillText(&label, delay));
}

// The shared stack is left out because it is runtime state, not part of a style.
void Message::Describe(platform::Fields& f) {
  f.Field("type", type);
  f.Field("name", name);
  f.Field("color", color);
  f.Field("useGradient", useGradient);
  f.Field("duration", duration);
  f.Field("randomizeMove", randomizeMove);
  f.Field("gradient", gradient);
  f.Field("text", text);
  f.Field("textHolder", textHolder);
  f.Field("moveCurve", moveCurve);
  f.Field("icon", icon);
  f.Field("doesShake", doesShake);
  f.Field("shakeSharpness", shakeSharpness);
  f.Field("shakeIntensity", shakeIntensity);
  f.Field("stackHolder", stackHolder);
  f.Field("stackOffset", stackOffset);
}
