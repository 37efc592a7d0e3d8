// The web build's stb_vorbis decoder (AudioClip reads OGG clips with it): the desktop links
// Debian's libstb, the browser build compiles it here. No Foo.cpp twin: web only.
#include <stb/stb_vorbis.h>
