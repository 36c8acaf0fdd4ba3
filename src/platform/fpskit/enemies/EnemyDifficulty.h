#pragma once
// How hard enemy shots hit at each stored difficulty ("Difficulty"): easy and medium set their
// own damage; any other index keeps the damage the soldier was configured with, except the
// stored value 3, which always means the hard damage.

namespace fo::kit {

constexpr float kEasyShotDamage = 1.5f;
constexpr float kMediumShotDamage = 6.0f;
constexpr float kHardShotDamage = 9.0f;

float EnemyShotDamage(int difficulty, float configuredDamage);

}  // namespace fo::kit
