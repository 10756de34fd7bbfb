// The key wait on Windows: the key read from the console itself.
#include "key_wait.h"

#include <conio.h>

void wait_for_key_press() { _getch(); }
