#pragma once

// The one place that includes the XML library, so that changing the library
// or its settings is a single edit.
//
// Expat reads maps: it is a conforming XML 1.0 parser that streams (no
// recursion, so no depth limit), reports line and column, decodes UTF-8,
// UTF-16, ISO-8859-1 and US-ASCII itself, never fetches external entities
// unless asked to, and guards against entity expansion attacks. Maps are
// written without a library.
//
// Debian builds expat with DTD support, which is what brings the expansion
// guard; the header declares the guard's settings only under this macro.
#ifndef XML_DTD
#define XML_DTD 1
#endif
#include <expat.h>
