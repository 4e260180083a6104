#include <QString>
#include <vector>
#include "params/Table.h"
