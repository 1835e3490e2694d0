#pragma once

class wxIcon;
class wxImage;

// The program's 64x64 icon, decoded from PNG data built into the binary.
// The icon goes through wxBitmap, so it needs the GUI to be initialised.
wxImage tonvik_icon_image();
wxIcon tonvik_icon();
