#include "battle/random_number.h"

namespace battle {

RandomNumber randomNumber;

void setUpRandomNumber() { randomNumber = RandomNumber{}; }

}  // namespace battle
