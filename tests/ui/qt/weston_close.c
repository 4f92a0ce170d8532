// A weston module for the Wayland window tests. Wayland has no counterpart
// of X11's WM_DELETE_WINDOW that one client can send to another: only the
// compositor asks a window to close (xdg_toplevel.close), when its user
// clicks a close button that the compositor draws or presses a key that it
// binds. The headless compositor has neither a seat nor such decorations,
// so this module lets the test ask it instead: on SIGUSR1 it sends the
// close request to every window on screen, as a window manager's close
// button would. (Not SIGUSR2: weston 14 ends on it.) Builds against
// libweston 10 (Debian 12) and 14 (Debian 13), which moved the desktop
// header into libweston/.
//   weston --backend=headless-backend.so --modules=/path/to/weston_close.so

#include <libweston/libweston.h>
#include <signal.h>
#if __has_include(<libweston/desktop.h>)
#include <libweston/desktop.h>
#else
#include <libweston-desktop/libweston-desktop.h>
#endif

static int CloseEveryWindow(int signal_number, void* data) {
  (void)signal_number;
  struct weston_compositor* compositor = data;
  struct weston_view* view;
  wl_list_for_each(view, &compositor->view_list, link) {
    // The shell's own panel and background are views without a desktop surface.
    struct weston_desktop_surface* window = weston_surface_get_desktop_surface(view->surface);
    if (window != NULL) weston_desktop_surface_close(window);
  }
  return 0;
}

WL_EXPORT int wet_module_init(struct weston_compositor* compositor, int* argc, char* argv[]) {
  (void)argc;
  (void)argv;
  struct wl_event_loop* loop = wl_display_get_event_loop(compositor->wl_display);
  return wl_event_loop_add_signal(loop, SIGUSR1, CloseEveryWindow, compositor) != NULL ? 0 : -1;
}
