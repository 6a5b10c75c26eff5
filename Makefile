# The two commands: `make run` and `make test`.
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
CMAKE_FLAGS ?= -G Ninja -DKINSCRIBE_WERROR=ON

.PHONY: run test deps build build-sanitize clean sample-database

run: build
	$(MAKE) --no-print-directory sample-database
	cd sample && ../$(BUILD)/kinscribe

# The sample database, made anew from its description when the description or
# the tool that builds it has changed.
SAMPLE_DATABASE := sample/INDIV2.DAT sample/MARR2.DAT sample/NAME2.DAT sample/NOTES2.DAT
sample-database: $(SAMPLE_DATABASE)
$(SAMPLE_DATABASE) &: sample/family.txt $(BUILD)/build-fixture
	$(BUILD)/build-fixture sample/family.txt sample

test: build build-sanitize
	ctest --test-dir $(BUILD) --output-on-failure
	ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -L unit

deps:
	@scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD)

build-sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Debug -DKINSCRIBE_SANITIZE=ON
	cmake --build $(SANITIZE_BUILD)

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD)
