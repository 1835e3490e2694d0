/*
 * Turns the base64 text below into PNG bytes, decodes those into a wxImage and, for callers that
 * need one, converts that into a wxIcon by way of a bitmap. Each call decodes afresh, as nothing
 * is cached. Failure is passed on as an invalid image or an empty icon.
 */
#include "gui/layout/icon.h"

#include <wx/base64.h>
#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/image.h>
#include <wx/mstream.h>

namespace
{

// 64x64 RGB PNG: a five-pin MIDI socket on navy.
const char ICON_PNG_BASE64[] =
    "iVBORw0KGgoAAAANSUhEUgAAAEAAAABACAIAAAAlC+aJAAAE0UlEQVR42u2a30sVQRTH98/wQaRMQ24GZj8wCC0p"
    "FTGSslAv9EPoF1iYFomSXATLKEQiCSMkgn5AUVgQPggZZA899NBTf0L/RX1iYtvO7N2d2Z2910o4D/fOzpzzPT/n"
    "7Ox4lTt6/mry1hWQtLX1+Pb2gf1HBzv7h3ziL4M8WqMKAK77xOVTFyZGC7djiWlMZokh8/Z93TPHOiF+OFagrjkP"
    "lOHxaYXs1p2Fhcevnr1cWlxaebf6+cOnLz7xl0EeMYFpaj4LWQ6TYvxzTUc+nj3wfXSvT/xl0IEC2M+3990HT168"
    "WRaIo4nJLGGh75NQhwj0vg6pFMBg+XNjSL02NYs5rXCHagITWMEQtkFvEDA6ekXBWLJTgFzE706gh6oBc0QoWQR9"
    "MQV4ZK1A9e5eFTOz9x45hC7UgLmKKMS5VIDypwxPFsZG9vzD56Sp/pRBHsVmCyKUK3oP5d2EkEI/eXPu7fJqhFSM"
    "Nzw21X/yfEdXT0Njkz6HQR4xgWlMjrAFghCH0K9XutMmsUJ/fWY+1Gx+7AJrV1NLRUWlT/rk4FMmsyQilxhEaKFw"
    "Q+hgV0aj0RMM2AkcNbW5IDgTBRSxkOUwgVUxHVQsJdnISCMVOTp6RijhgyMTRIUOy1wBRTCBFQxDBalYAox1K0Ep"
    "wMV63CvD9PQNVFVtKoYJunjpqqCIybCCYairAQAMwNgpQDGmnOl5pti1th2MQJOYYBtqMmAAxt8f4hVgO8RrFArd"
    "9gjY09KWBXpFMEeE7oefJW58OrRrClGALV3noiInI9sLP+ixpGwHsHgFaKrwF9VN2IAkI0yzRq8IQYgTAIAEML3n"
    "80JzVxiAMkehiM5ah4QgxInaqpygZ7Mnol83v6plERUzC0KcXsGVE0Qm/KEArxfM0Jex3ZQSvSKE6qYEHiCLKkCm"
    "68GH40L32qwJoYjWUxGQ4Qqo9BWRRw0ui/l9J4i9CHgilb3o+KEAiy6tlIRosR3pUeQF64/o45lN61su9IoAIGwK"
    "yGAt+q2AXn/wVxnjx48iEdWqFkkF6Jz15ocXKF5BBMeu5o2F05shfrhCGcETAMDQWyP/jMwLZvDi0opwlij/90fr"
    "vr1u8Im/6dFH8wSACGxABvPYC7afItrYSnL124J2CkpSlNIPsTwBAAw9j/3m9JcCnf1DjIqiy0hQGC7WhTGYRgET"
    "nqHAAPz/KVCWEHKpQFmS2FQBkyQuSxk1TWLDMlp6Mi2j5htZicl0I0vWSvR1VD+dzEFnDtfYImOJWgsTB61EgmZO"
    "JN/7uXpz9Ew2LAYWzZxVO92yc4Ne/gz9wDR9LQzTttNWLzShGxDxYKIA0ww3RLsXGqtXypF8bawCxYpjqAIwTPtK"
    "afVS37ilSgcRTMeI7Ylp+loYOniptzpWEaEchBjbIAj19ORJeKxie7CF2XA9QSJS0KRFYwkjLNdtn/xgy9XRYsq+"
    "NdXRopPD3TR9a9rDXVfH68n6VjfH664+cNj2rc4+cDj5xGR7HO34E1P6j3xWDXMmH/lSfmY1PL41+cwafU0qqw/d"
    "sYeeJh+6Y9FneNVAvIvyN8FVA5Mralld9gBB8JoZf20vexhesFu7120yufRXygtPWd1aLNmVs2yvXZbm0l/m90az"
    "vnb5j1x8Xb96vH57PVP6AUElvDZK9VbzAAAAAElFTkSuQmCC";

} // namespace

// The handler list is global to wxImage and owns what is added to it, so looking first keeps
// repeated calls from registering a second PNG handler.
wxImage tonvik_icon_image()
{
    // The application may not have called wxInitAllImageHandlers().
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);

    // The stream reads this buffer in place without copying it, so the buffer must outlive the
    // stream.
    const wxMemoryBuffer png = wxBase64Decode(ICON_PNG_BASE64);
    wxMemoryInputStream stream(png.GetData(), png.GetDataLen());
    wxImage image;
    // If decoding fails the image stays invalid and is returned so; IsOk() tells the caller.
    image.LoadFile(stream, wxBITMAP_TYPE_PNG);
    return image;
}

wxIcon tonvik_icon()
{
    wxIcon icon;
    // Checked before the conversion because a wxBitmap cannot be made from an invalid image; the
    // icon then stays empty.
    const wxImage image = tonvik_icon_image();
    if (image.IsOk())
        icon.CopyFromBitmap(wxBitmap(image));
    return icon;
}
