#pragma once
// What a battle against another phone changes in the shared turn engine. An
// offline battle has no link; an online battle puts one in its BattleState,
// and the attack, the damage and the shake phase ask it at these points.
#include <functional>

namespace battle {

struct PeerLink {
  virtual ~PeerLink() = default;
  // Equal speeds: whether the player's pet attacks first (the host's does).
  virtual bool allyFirstOnEqualSpeeds() const = 0;
  // A turn begins; allyAttacks names the attacker.
  virtual void turnStarts(bool allyAttacks) = 0;
  // The damage of a hit as this battle counts it, from the formula's raw
  // value (before the floor of 25).
  virtual int adjustRawDamage(int raw) = 0;
  // The shake phase showed this device's power value.
  virtual void powerShown(int power) = 0;
  // The foe's shot passed the centre of the player's pet: dodged or hit.
  virtual void petDodgeDecided(bool dodged) = 0;
  // The player's shot reached the foe's dodge window, its flight paused:
  // resolve(dodged) once the peer has answered (or the wait gave up).
  virtual void awaitFoeDodge(std::function<void(bool dodged)> resolve) = 0;
};

}  // namespace battle
