#pragma once

// The one place that includes the XML library, so that changing the library
// or its settings is a single edit.
//
// tinyxml2 is used because its printer gives the map file's layout once the
// indentation is made of tabs, and its parser reports line numbers. Its parser
// refuses elements nested TINYXML2_MAX_ELEMENT_DEPTH deep, which also bounds
// the recursion of its own printing and deletion.
#include <tinyxml2.h>
