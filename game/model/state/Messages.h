// The kinds of message box and their answers: the model asks for a message, the screens show it.
#pragma once

#include <functional>

enum class KTMsgBoxType { YesNo = 0, Ok = 1 };
enum class KTMsgBoxResponse { Yes = 0, No = 1, Ok = 2 };
using KTMsgBoxHandler = std::function<void(KTMsgBoxResponse)>;
