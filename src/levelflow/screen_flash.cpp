/*
 * Tints one full-screen image and fades it out on real time. The static calls find the instance
 * and pass their colour to Flash, which replaces a running fade with a new FlashEnum routine; that
 * routine rewrites the image's colour each frame.
 */
#include "levelflow/screen_flash.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"

platform::Ref<ScreenFlash> ScreenFlash::instance;

ScreenFlash* ScreenFlash::GetInstance() {
  if (!instance && platform::Engine::HasCurrent()) {
    instance = platform::Engine::Current().scene().FindObjectOfType<ScreenFlash>(true);
  }
  return instance.get();
}

void ScreenFlash::OnCreate() { instance = this; }

void ScreenFlash::Flash(platform::Color color, float alpha, float seconds) {
  if (!image || !object().activeInHierarchy()) return;
  // Two fades at once would both write the colour, and the first to end would switch the image off
  // under the other.
  StopRoutine(routine_);
  routine_ = StartRoutine(FlashEnum(color, alpha, seconds));
}

void ScreenFlash::YearLost() {
  if (ScreenFlash* f = GetInstance()) {
    f->Flash({0.95f, 0.1f, 0.08f, 1}, kYearLossAlpha, kYearLossSeconds);
  }
}

void ScreenFlash::GatePassed(platform::Color color) {
  if (ScreenFlash* f = GetInstance()) f->Flash(color, kGateAlpha, kGateSeconds);
}

platform::Routine ScreenFlash::FlashEnum(platform::Color color, float alpha, float seconds) {
  if (!image) co_return;
  const double start = platform::Time::RealSeconds();
  const float length = std::max(seconds, 0.01f);
  image->SetEnabled(true);
  for (;;) {
    const float t = static_cast<float>(platform::Time::RealSeconds() - start) / length;
    if (t >= 1 || !image) break;
    platform::Color c = color;
    // Falls off as a square: from 0.75, half the time leaves 0.1875.
    c.a = alpha * (1 - t) * (1 - t);
    image->SetColor(c);
    co_await platform::NextFrame();
  }
  if (platform::Image* i = image.get()) i->SetEnabled(false);
}

void ScreenFlash::Describe(platform::Fields& f) {
  Component::Describe(f);
  f.Field("image", image);
}
