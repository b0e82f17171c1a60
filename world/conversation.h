#pragma once
// One exchange in the world's typewriter box: show the text, wait for the
// typing to end, then for the close key (A, or A or B where allowed; A is
// looked at first), close the box and go on with the key that closed it.
// The controls stay off: the caller gives them back when its flow ends.
#include <functional>
#include <string>

namespace world {

enum class CloseKey { A, B };
enum class CloseOn { A, AOrB };

void conversationStep(const std::string& text, CloseOn closeOn, std::function<void(CloseKey)> next);

}  // namespace world
