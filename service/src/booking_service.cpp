#include "booking_service.h"
