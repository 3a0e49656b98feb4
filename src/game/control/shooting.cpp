/*
 * Creates projectiles from one template at one start point, with or without a sound. Two class
 * names share this code, and the row decides which operations each offers.
 */
#include "game/control/shooting.h"

#include "engine/class_registry.h"
#include "engine/scene_object.h"

namespace horde {
namespace {

// Static storage keeps the span from rows() valid for the whole run.
const ShootingRow kRows[] = {
    {.className = "Shooting"},
    {.className = "ShootingPhone", .knife = true},
};

}  // namespace

std::span<const ShootingRow> Shooting::rows() { return kRows; }

void Shooting::onFirstFrame() { audioSource = ComponentRef<AudioSource>(find<AudioSource>()); }

void Shooting::createShot() { copyAt(shotTemplate, startPos); }

// The projectile does not depend on the audio source, so an object without one still fires,
// silently.
void Shooting::shot() {
  createShot();
  // A plain play: a press during the last shot's sound restarts it.
  if (AudioSource* source = audioSource.get()) source->play();
}

void Shooting::shotKnife() { createShot(); }

void Shooting::describe(ClassBuilder<Shooting>& b, const ShootingRow& row) {
  b.summary(row.knife ? "fire buttons: Shot with the shot sound, ShotKnife without"
                      : "fire button: Shot creates a projectile and plays the shot sound")
      .templateField("shot", &Shooting::shotTemplate)
      .state("audioSource", &Shooting::audioSource)
      .field("startPos", &Shooting::startPos)
      .operation("Shot", &Shooting::shot);
  if (row.knife) b.operation("ShotKnife", &Shooting::shotKnife);
}

}  // namespace horde
