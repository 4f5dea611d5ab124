// Linked into every program of the sanitize build. Unloading is switched off: the GL driver
// (loaded by SDL) and D-Bus keep memory until exit, and once unloaded the leak check can
// neither see their globals pointing at it nor name their frames, so it would report it as
// leaked from an unknown place.
extern "C" int dlclose(void*) {
    return 0;
}
