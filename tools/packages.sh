# Debian 12 packages the project needs, and a function that installs the
# missing ones. Sourced by the build scripts.

# Building the application.
SZO_BUILD_PACKAGES=(
    build-essential cmake pkg-config
    juce-modules-source juce-tools
    libasound2-dev libfreetype-dev libfontconfig1-dev libx11-dev libxrandr-dev libxinerama-dev
    libxcursor-dev libxcomposite-dev libxext-dev zlib1g-dev libpng-dev libjpeg-dev
    libexpat1-dev
    # A display is asked for its first answer before the X library connects,
    # by the library's own display-name rules and authority file.
    libxcb1-dev libxau-dev
    # Which client made a window (the X-Resource extension): the desktop's
    # chooser's own window is made transient, not one claiming its process.
    libxres-dev
    # Typefaces the framework can read: it opens single-face TrueType and
    # OpenType files, not font collections (.ttc).
    fonts-dejavu-core fonts-ipafont-gothic
)

# Starting it on a machine without a display.
SZO_RUN_PACKAGES=(
    xvfb xauth
)

# Building and running the tests and the benchmarks, and the tools the tests
# check our files with; a window manager (and xprop to see it has started)
# for the window tests run under one.
SZO_TEST_PACKAGES=(
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth openbox x11-utils
    # Window managers that give a window the keyboard focus themselves when
    # a task bar activates it or its title bar is clicked: the windows that
    # block others are tested under them too.
    icewm fluxbox
    # The quit tests press keys and buttons through the display server's
    # test extension.
    libxtst-dev
    unzip zip libxml2-utils python3
    # Access lists set and read on the files the save tests replace.
    acl
    # A Japanese typeface without Latin letters, as many desktops have: the
    # typeface choice must pass it over.
    fonts-droid-fallback
    # The desktop settings program the framework runs at start, as on a
    # desktop: a test watches the program's threads when it is started.
    libglib2.0-bin
)

szo_install_missing_packages()
{
    local missing=()
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi

    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        sudo="sudo"
    fi
    echo "Installing: ${missing[*]}"
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}
