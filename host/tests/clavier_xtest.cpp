/*
 * Opens the default X display, moves the pointer to (x, y), then uses XTest to press and release
 * each named key, pausing between keys. Unknown key names are skipped and make the result false.
 */
#include "clavier_xtest.hpp"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <thread>

namespace essai {

bool taper_au_clavier(const std::vector<std::string>& touches, std::chrono::milliseconds intervalle, int x,
                      int y) {
  Display* ecran = XOpenDisplay(nullptr);
  if (ecran == nullptr) return false;
  XTestFakeMotionEvent(ecran, -1, x, y, CurrentTime);
  XSync(ecran, False);
  // A short pause lets the pointer move take effect before the first key.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  bool connues = true;
  for (const auto& nom : touches) {
    const KeyCode code = XKeysymToKeycode(ecran, XStringToKeysym(nom.c_str()));
    if (code == 0) {
      connues = false;
      continue;
    }
    XTestFakeKeyEvent(ecran, code, True, CurrentTime);
    XTestFakeKeyEvent(ecran, code, False, CurrentTime);
    // Flushing sends the press and release right away instead of leaving them buffered during the
    // sleep.
    XFlush(ecran);
    std::this_thread::sleep_for(intervalle);
  }
  XCloseDisplay(ecran);
  return connues;
}

}  // namespace essai
