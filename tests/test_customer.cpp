#include "barcode/barcode.h"
