// A fresh project as CurrentProject for one test; the previous one is put
// back at the end.
#pragma once

#include "project/project.h"

struct CurrentProjectScope {
    Project project;
    Project* previous;
    CurrentProjectScope() : previous(CurrentProject) {
        project.Init("", "");
        CurrentProject = &project;
    }
    ~CurrentProjectScope() { CurrentProject = previous; }
};
