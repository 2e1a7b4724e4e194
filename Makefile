# The two commands of the README: `make run` and `make test`. Both install what is missing and build.
BUILD_DIR ?= build
ASAN_DIR  ?= build-asan
# Every benchmark under bench/, by its file name.
BENCHES   := $(basename $(notdir $(wildcard bench/bench_*.cpp)))
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
# Warnings are errors in CI (which sets CI); WERROR=ON does the same on a developer's machine.
WERROR ?= $(if $(CI),ON,OFF)

# The edition, the tax year the program is built for (make run JAAR=2026). 2024's is the build folder with the
# tests; another year's has a build folder of its own (build-2026, with its demo folders) that builds only the
# program, zemlo-cli and the help file, from the same objects.
JAAR ?= 2024
EDITIE := Zemlo$(JAAR)
ifeq ($(JAAR),2024)
EDITIE_DIR ?= $(BUILD_DIR)
DEMO_DIR ?= demo
QUELT_DEMO_DIR ?= demo-quelt
SCREENSHOT_DIR ?= docs/screenshots
else
EDITIE_DIR ?= build-$(JAAR)
DEMO_DIR ?= $(EDITIE_DIR)/demo
QUELT_DEMO_DIR ?= $(EDITIE_DIR)/demo-quelt
SCREENSHOT_DIR ?= $(EDITIE_DIR)/screenshots
endif

.PHONY: all deps configure build test test-asan check-format edition run run-quelt bench screenshots clean

all: build

deps:
	@bash scripts/install-deps

configure: deps
	@test -f $(BUILD_DIR)/build.ninja || cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS) \
		-DCMAKE_COMPILE_WARNING_AS_ERROR=$(WERROR)

build: configure
	cmake --build $(BUILD_DIR)

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j2

# Every C++ file as the project's .clang-format writes it (CI runs this first).
check-format: deps
	@bash scripts/check-format

# The same suite under the address and undefined-behaviour sanitizers, in a build folder of its own.
test-asan: deps
	@test -f $(ASAN_DIR)/build.ninja || cmake -S . -B $(ASAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZEMLO_SANITIZE=ON \
		-DCMAKE_COMPILE_WARNING_AS_ERROR=$(WERROR)
	cmake --build $(ASAN_DIR)
	cd $(ASAN_DIR) && ctest --output-on-failure -j2

# The edition's program with zemlo-cli and its delivered database and help file, nothing else (CI builds 2026's).
edition: deps
	@test -f $(EDITIE_DIR)/build.ninja || cmake -S . -B $(EDITIE_DIR) -G Ninja $(CMAKE_FLAGS) \
		-DCMAKE_COMPILE_WARNING_AS_ERROR=$(WERROR) -DZEMLO_JAAR=$(JAAR)
	cmake --build $(EDITIE_DIR) --target $(EDITIE)

# The program runs from a folder of its own with a demo database, so the delivered empty database next to
# the build stays untouched. Without a display the overview is printed instead.
run: edition
	@mkdir -p $(DEMO_DIR)
	@cp $(EDITIE_DIR)/$(EDITIE) $(EDITIE_DIR)/$(EDITIE).CHM $(DEMO_DIR)/
	@test -f $(DEMO_DIR)/$(EDITIE).mdb || $(EDITIE_DIR)/zemlo-cli demo $(DEMO_DIR)/$(EDITIE).mdb --jaar $(JAAR)
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
		$(DEMO_DIR)/$(EDITIE); \
	else \
		echo "Geen beeldscherm gevonden (DISPLAY is leeg); het overzicht van de demodatabase:"; \
		$(EDITIE_DIR)/zemlo-cli overzicht --db $(DEMO_DIR)/$(EDITIE).mdb; \
	fi

# The program in payroll mode, in a folder of its own with a demo database and the payroll database it links
# (both made once by zemlo-cli demo --quelt): the start-up offers the wage sum import and the "Functies" menu
# holds the payroll functions. Without a display the wage sum import runs and the overview is printed.
run-quelt: edition
	@mkdir -p $(QUELT_DEMO_DIR)
	@cp $(EDITIE_DIR)/$(EDITIE) $(EDITIE_DIR)/$(EDITIE).CHM $(QUELT_DEMO_DIR)/
	@test -f $(QUELT_DEMO_DIR)/$(EDITIE).mdb || \
		$(EDITIE_DIR)/zemlo-cli demo $(QUELT_DEMO_DIR)/$(EDITIE).mdb --jaar $(JAAR) --quelt
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
		$(QUELT_DEMO_DIR)/$(EDITIE) -quelt_start; \
	else \
		echo "Geen beeldscherm gevonden (DISPLAY is leeg); de loonsommen worden geïmporteerd, het overzicht:"; \
		$(EDITIE_DIR)/zemlo-cli importeer-loonsommen --db $(QUELT_DEMO_DIR)/$(EDITIE).mdb && \
		$(EDITIE_DIR)/zemlo-cli overzicht --db $(QUELT_DEMO_DIR)/$(EDITIE).mdb; \
	fi

# Screenshots of the edition's windows on its demo database, under Xvfb: 2024's into docs/screenshots, another
# edition's into its build folder, whose main window is kept as docs/screenshots/main-window-2026.png.
screenshots: edition
	cmake --build $(EDITIE_DIR) --target screenshot_windows
	@mkdir -p $(DEMO_DIR) $(SCREENSHOT_DIR)
	@test -f $(DEMO_DIR)/$(EDITIE).mdb || $(EDITIE_DIR)/zemlo-cli demo $(DEMO_DIR)/$(EDITIE).mdb --jaar $(JAAR)
	xvfb-run -a -s "-screen 0 1280x900x24" $(EDITIE_DIR)/screenshot_windows $(DEMO_DIR) $(SCREENSHOT_DIR)
	@if [ "$(SCREENSHOT_DIR)" != docs/screenshots ]; then \
		cp $(SCREENSHOT_DIR)/main-window.png docs/screenshots/main-window-$(JAAR).png; \
	fi

bench: configure
	cmake --build $(BUILD_DIR) --target $(BENCHES)
	@failed=0; for b in $(BENCHES); do echo "== $$b"; $(BUILD_DIR)/$$b || failed=1; done; exit $$failed

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(wildcard build-20[0-9][0-9])
