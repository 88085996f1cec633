// The run variables: one record, reset by InitCourse.
#include "simulation/course.h"

namespace vorn {

VariablesCourse LaCourse{};

void InitCourse() { LaCourse = VariablesCourse{}; }

}  // namespace vorn
