#include "games/findobjects/AssinTag.h"
