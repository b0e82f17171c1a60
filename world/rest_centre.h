#pragma once
// The rest centres' nurse and heal machine. On A at the counter while the
// player faces up, the nurse greets; on A (yes) she bows, walks along the
// machine while its four lights blink, comes back, bows again and refills
// the current pet's stored health to 170. The controls stay off from the
// greeting until the last box closes.
#include <array>

namespace world {

inline constexpr const char* kNurseSheet = "map/nurse.png";
inline constexpr const char* kRestGreeting =
    "Hello, and welcome to the Zindle Rest Center. We restore your tired Zindle to full health. Would you like to "
    "rest your Zindle? A=Yes B=No";
inline constexpr const char* kRestThanks =
    "Thank you for waiting. Your Zindle are fully healed. We hope to see you again.";
inline constexpr int kHealedHealth = 170;

void createNurse();
void hideHealMachineLights();
void restCenterGreeting();
void restCenterHeal();

}  // namespace world
