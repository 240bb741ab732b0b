"""The private virtual display the tests run on stays as it is when its last client
leaves. An X server that resets then drops any connection being made meanwhile, so a
test whose first client is short-lived (the prepared-save tool, a key sent with
xdotool) would fail now and then on a busy machine. A reset is seen deterministically:
it clears the properties of the root window, so one set by a client that has gone must
still be there for the next."""

import sys
import time

from Xlib import X, Xatom
from Xlib import display as xdisplay

first = xdisplay.Display()
name = first.intern_atom("VELLOWMERE_DISPLAY_CHECK")
first.screen().root.change_property(name, Xatom.STRING, 8, b"kept")
first.sync()
first.close()
# The server notices the last client's end at once; give a reset time to finish.
time.sleep(0.5)

second = xdisplay.Display()
prop = second.screen().root.get_full_property(second.intern_atom("VELLOWMERE_DISPLAY_CHECK"),
                                              X.AnyPropertyType)
second.close()
if prop is None or bytes(prop.value) != b"kept":
    print("FAILED: the display reset when its last client left (a root window property "
          "set before was gone)")
    sys.exit(1)
print("the display kept its state when its last client left")
