#pragma once
// The one silent abort. A start-up check that has already shown its message,
// logged and asked the application to end throws it to abandon the current
// event; a shell copy that the user stopped throws it too. The exception
// barrier of the window layer drops it: no message, no count.

namespace base {

struct ESilentAbort {};

}  // namespace base
