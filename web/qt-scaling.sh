#!/usr/bin/env bash
# Edits a copy of Qt's source before it is built for the page (scripts/qt-from-source.sh --edit):
# what Qt 6.4 gets wrong where a page scales the program (web/page.h), by text replaced, each
# found exactly as often as said, so that another Qt fails here rather than build a page with the
# old fault. Run in the copy's root.
set -euo pipefail

# Replaces the text FROM with TO in FILE, which must hold FROM exactly COUNT times. The new file
# replaces the old one, which is a hard link to the unpacked source.
edit() {
    local file=$1 from=$2 to=$3 count=$4
    FROM=$from TO=$to COUNT=$count python3 - "$file" <<'PY'
import os, sys
path, old, new, count = sys.argv[1], os.environ["FROM"], os.environ["TO"], int(os.environ["COUNT"])
text = open(path, encoding="utf-8").read()
if text.count(old) != count:
    sys.exit(f"{path}: {text.count(old)} times, not {count}: {old}")
with open(path + ".edited", "w", encoding="utf-8") as edited:
    edited.write(text.replace(old, new))
PY
    mv "$file.edited" "$file"
}

# The compositor tests whether a click or a touch is inside a window by the window's geometry in
# Qt's scaled pixels, while the point is in the canvas's own: scaled up (full screen, a
# projector), every click right of or below the window's unscaled size was dropped. The tests
# take the window's geometry in the canvas's pixels, as the point is, and so does a touch's
# position normalized to the window.
compositor=src/plugins/platforms/wasm/qwasmcompositor.cpp
edit $compositor 'targetWindow->geometry().contains(targetPointInScreenCoords)' \
    'targetWindow->handle()->geometry().contains(targetPointInScreenCoords)' 1
edit $compositor '!eventTarget->geometry().contains(targetPointClippedToScreen)' \
    '!eventTarget->handle()->geometry().contains(targetPointClippedToScreen)' 1
edit $compositor '!eventTarget->frameGeometry().contains(targetPointClippedToScreen)' \
    '!AsWasmWindow(eventTarget)->windowFrameGeometry().contains(targetPointClippedToScreen)' 1
edit $compositor 'pointInTargetWindowCoords.x() / targetWindow->width()' \
    'pointInTargetWindowCoords.x() / targetWindow->handle()->geometry().width()' 1
edit $compositor 'pointInTargetWindowCoords.y() / targetWindow->height()' \
    'pointInTargetWindowCoords.y() / targetWindow->handle()->geometry().height()' 1

# Widgets drawn at a pixel ratio below 1 (a browser's window smaller than the game at 100 %) are
# drawn cut off, the window below its picture left black. Below 1 the backing store rounds the
# ratio up to 1, as Qt's QT_WIDGETS_HIGHDPI_DOWNSCALE does for every ratio, and the compositor
# scales it down to the window, smoothly; at 1 and above nothing changes.
edit src/gui/painting/qbackingstore.cpp 'return downscale ? std::ceil(windowDpr) : windowDpr;' \
    'return downscale || windowDpr < 1 ? std::ceil(windowDpr) : windowDpr;' 1
edit src/widgets/kernel/qwidget.cpp 'if (downscale && window)' \
    'if (window && (downscale || window->devicePixelRatio() < 1))' 1
edit src/plugins/platforms/wasm/qwasmbackingstore.cpp \
    'm_texture->setMinificationFilter(QOpenGLTexture::Nearest);' \
    'm_texture->setMinificationFilter(QOpenGLTexture::Linear);' 1

# A backing store made anew for a new scale starts as memory that was freed, often the old
# pixels: what no widget paints at a fractional scale (between a frame's thin lines and the
# picture) showed them. It starts black, as a desktop's fresh memory does.
edit src/plugins/platforms/wasm/qwasmbackingstore.cpp \
    'm_image = QImage(size * platformScreenDPR, format);' \
    'm_image = QImage(size * platformScreenDPR, format);
    m_image.fill(0);' 1
