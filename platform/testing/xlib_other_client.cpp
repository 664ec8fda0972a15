// Another X client of its own connection, acting on the program's windows from outside.
#include "platform/testing/inspect.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <set>
#include <string>
#include <vector>

namespace inspect {

// `own` holds the covers that Uncover still has to destroy. The two set_ flags tell the destructor
// which root properties to take back, and old_resources counts only when had_resources is true.
struct OtherClient::Impl {
  Display* dpy = nullptr;
  std::vector<Window> own;
  bool set_work_area = false;
  bool set_resources = false;
  bool had_resources = false;
  std::string old_resources;
};

namespace {
// Errors on a window that is gone are what some cases expect; nothing to report.
int quiet_errors(Display*, XErrorEvent*) { return 0; }
// An Xlib error handler gets no pointer of the caller's, so the outcome travels through this
// variable; WithholdMaps clears it before each attempt.
bool refused = false;
int note_refusal(Display*, XErrorEvent*) {
  refused = true;
  return 0;
}
}  // namespace

OtherClient::OtherClient() : impl_(new Impl) {
  impl_->dpy = XOpenDisplay(nullptr);
  // Requests to the window manager are sent to the root window, where this client hears them.
  XSelectInput(impl_->dpy, DefaultRootWindow(impl_->dpy), SubstructureNotifyMask);
}

// Root window properties outlive the client that wrote them, so they are undone while the
// connection is still open. Windows need no such step: the server destroys them when the
// connection closes.
OtherClient::~OtherClient() {
  if (impl_->set_work_area)
    XDeleteProperty(impl_->dpy, DefaultRootWindow(impl_->dpy), XInternAtom(impl_->dpy, "_NET_WORKAREA", False));
  if (impl_->set_resources) {
    // A property that did not exist before is deleted rather than left empty, so readers find the
    // root window as it was.
    if (impl_->had_resources)
      XChangeProperty(impl_->dpy, DefaultRootWindow(impl_->dpy), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(impl_->old_resources.data()),
                      static_cast<int>(impl_->old_resources.size()));
    else
      XDeleteProperty(impl_->dpy, DefaultRootWindow(impl_->dpy), XA_RESOURCE_MANAGER);
  }
  XCloseDisplay(impl_->dpy);
  delete impl_;
}

// XSync waits until the server has carried out the request. The program, on its own connection,
// learns of it only from the events it handles later.
void OtherClient::Unmap(unsigned long window) {
  XUnmapWindow(impl_->dpy, window);
  XSync(impl_->dpy, False);
}

void OtherClient::Map(unsigned long window) {
  XMapWindow(impl_->dpy, window);
  XSync(impl_->dpy, False);
}

// The cover is a child of the root, so the window's origin is first translated to root
// coordinates: a window whose corner is at (100, 50) on the screen gets its cover at (100, 50).
void OtherClient::Cover(unsigned long window, int width, int height) {
  Display* d = impl_->dpy;
  int x = 0, y = 0;
  Window child;
  XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, &x, &y, &child);
  XSetWindowAttributes a{};
  // Override-redirect keeps a window manager from intercepting the map, so the cover lands exactly
  // where it was put.
  a.override_redirect = True;
  a.background_pixel = WhitePixel(d, DefaultScreen(d));
  Window cover = XCreateWindow(d, DefaultRootWindow(d), x, y, width, height, 0, CopyFromParent, InputOutput,
                               CopyFromParent, CWOverrideRedirect | CWBackPixel, &a);
  XMapRaised(d, cover);
  impl_->own.push_back(cover);
  XSync(d, False);
}

bool OtherClient::WithholdMaps() {
  Display* d = impl_->dpy;
  // Errors of earlier requests must arrive before the handler changes, or they would be taken for
  // a refusal.
  XSync(d, False);
  refused = false;
  XErrorHandler previous = XSetErrorHandler(note_refusal);
  // Only one client may redirect the root's children: a running window manager refuses it.
  XSelectInput(d, DefaultRootWindow(d), SubstructureRedirectMask | SubstructureNotifyMask);
  // The refusal comes back asynchronously; without this round trip it could reach the restored
  // handler and the function would return true.
  XSync(d, False);
  XSetErrorHandler(previous);
  return !refused;
}

// Emptying the list lets a second call, or a new Cover, go ahead without destroying the same
// window twice.
void OtherClient::Uncover() {
  for (Window w : impl_->own) XDestroyWindow(impl_->dpy, w);
  impl_->own.clear();
  XSync(impl_->dpy, False);
}

void OtherClient::RequestClose(unsigned long window) {
  Display* d = impl_->dpy;
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = window;
  ev.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  ev.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers the event to the client that created the window,
  // whatever events that client selected.
  XSendEvent(d, window, False, NoEventMask, &ev);
  XSync(d, False);
}

// This only sends a request to the root window. On return the server has it, but the window
// manager may not have acted yet, and without one nothing is minimised.
void OtherClient::Iconify(unsigned long window) {
  XIconifyWindow(impl_->dpy, window, DefaultScreen(impl_->dpy));
  XSync(impl_->dpy, False);
}

void OtherClient::Destroy(unsigned long window) {
  XDestroyWindow(impl_->dpy, window);
  XSync(impl_->dpy, False);
}

// Asking about a destroyed window raises an X error, and Xlib's default handler would end the
// program. The handler applies to the whole process, so it is put back before returning. When the
// query fails, `a` is unset and must not be read.
bool OtherClient::Viewable(unsigned long window) {
  XErrorHandler previous = XSetErrorHandler(quiet_errors);
  XWindowAttributes a;
  const bool ok = XGetWindowAttributes(impl_->dpy, window, &a) != 0;
  XSync(impl_->dpy, False);
  XSetErrorHandler(previous);
  return ok && a.map_state == IsViewable;
}

std::vector<std::string> OtherClient::StateRequests(unsigned long window) {
  Display* d = impl_->dpy;
  // False keeps the events in the queue for the loop below; True would discard them.
  XSync(d, False);
  const Atom state = XInternAtom(d, "_NET_WM_STATE", False);
  std::vector<std::string> added;
  XEvent ev;
  while (XCheckTypedEvent(d, ClientMessage, &ev)) {
    const XClientMessageEvent& m = ev.xclient;
    // In a _NET_WM_STATE message the first long is the action, 1 meaning add. The next two name up
    // to two states, the second being zero when only one is asked for.
    if (m.window != window || m.message_type != state || m.data.l[0] != 1) continue;
    for (int i : {1, 2}) {
      if (!m.data.l[i]) continue;
      char* name = XGetAtomName(d, static_cast<Atom>(m.data.l[i]));
      added.push_back(name);
      XFree(name);
    }
  }
  return added;
}

int OtherClient::TopLevelMaps() {
  XSync(impl_->dpy, False);
  // A window mapped, unmapped and mapped again leaves two events but one entry. Cover's windows
  // are children of the root and count as well.
  std::set<Window> mapped;
  XEvent ev;
  while (XCheckTypedEvent(impl_->dpy, MapNotify, &ev)) mapped.insert(ev.xmap.window);
  return static_cast<int>(mapped.size());
}

void OtherClient::SetResources(const std::string& resources) {
  Display* d = impl_->dpy;
  // Only the first call saves the old text; a later one would otherwise save what this client
  // itself had written.
  if (!impl_->set_resources) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // The length is in 32-bit units, so up to 1 MiB is read. A missing property gives type None
    // and leaves had_resources false.
    if (XGetWindowProperty(d, DefaultRootWindow(d), XA_RESOURCE_MANAGER, 0, 1 << 18, False, XA_STRING, &type, &format,
                           &count, &after, &data) == Success &&
        data && type == XA_STRING) {
      impl_->had_resources = true;
      impl_->old_resources.assign(reinterpret_cast<const char*>(data), count);
    }
    if (data) XFree(data);
    impl_->set_resources = true;
  }
  XChangeProperty(d, DefaultRootWindow(d), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(resources.data()), static_cast<int>(resources.size()));
  XSync(d, False);
}

void OtherClient::SetWorkArea(int x, int y, int w, int h) {
  Display* d = impl_->dpy;
  // Xlib takes format 32 data as an array of long, even where long has 64 bits, so an int array
  // would be misread.
  const long area[4] = {x, y, w, h};
  XChangeProperty(d, DefaultRootWindow(d), XInternAtom(d, "_NET_WORKAREA", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(area), 4);
  impl_->set_work_area = true;
  XSync(d, False);
}

}  // namespace inspect
