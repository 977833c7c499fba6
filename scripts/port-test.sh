#!/usr/bin/env bash
# The real parallel-port drivers under rzk-cli: boots a Debian kernel in qemu with an emulated ISA port at $378
# (-parallel file:) and a second one at $D010, as a PCI card would sit, loads parport, parport_pc and ppdev, and
# runs scripts/port-test-guest.sh inside through --port /dev/parportN, direct and direct:0xD010. The guest's
# verdict comes back through qemu's isa-debug-exit device, so this script's exit code is the guest's: 0 passed,
# 1 failed; 77 skipped, with a line that says why, where qemu, a static busybox or the kernel package is missing.
# Nothing is installed: the kernel package is downloaded once (apt-get download) into WORK_DIR and only vmlinuz
# and the three modules with what they depend on are taken out.
#
#   bash scripts/port-test.sh [RZK_CLI] [WORK_DIR]     (defaults: build/src/cli/rzk-cli, build/port-test)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(dirname "$here")
cli=$(realpath "${1:-$source_dir/build/src/cli/rzk-cli}")
work=$(mkdir -p "${2:-$source_dir/build/port-test}" && realpath "${2:-$source_dir/build/port-test}")

skip() {
  echo "port-test: skipped: $*"
  exit 77
}

qemu=$(command -v qemu-system-x86_64 || true)
[ -n "$qemu" ] || skip "qemu-system-x86_64 is not installed (Debian package qemu-system-x86)"
busybox=$(command -v busybox || true)
# The guest has no C library of its own but the one copied for rzk-cli: busybox must be the static one.
if [ -z "$busybox" ] || ldd "$busybox" >/dev/null 2>&1; then
  skip "no static busybox (Debian package busybox-static)"
fi
for tool in apt-cache apt-get dpkg-deb cpio gzip ldd; do
  command -v $tool >/dev/null || skip "$tool is missing"
done
[ -x "$cli" ] || {
  echo "port-test: $cli is not built"
  exit 1
}

# The kernel: the package that linux-image-amd64 depends on, downloaded once.
package=$(apt-cache depends linux-image-amd64 2>/dev/null |
  sed -n 's/^ *Depends: \(linux-image-[^ ]*\)$/\1/p' | head -n 1)
[ -n "$package" ] || skip "apt knows no linux-image-amd64 (apt-get update?)"
kernel_dir=$work/kernel/$package
if [ ! -f "$kernel_dir/ready" ]; then
  rm -rf "$kernel_dir"
  mkdir -p "$kernel_dir/download"
  # apt drops to its own user for downloads; a folder it cannot write makes it warn, not fail.
  if ! (cd "$kernel_dir/download" && apt-get download -q "$package" >"$kernel_dir/download.log" 2>&1); then
    sed 's/^/  /' "$kernel_dir/download.log"
    skip "the kernel package $package could not be downloaded"
  fi
  deb=$(ls "$kernel_dir"/download/*.deb)
  listing=$kernel_dir/listing
  dpkg-deb --fsys-tarfile "$deb" | tar -t >"$listing"
  extract() { dpkg-deb --fsys-tarfile "$deb" | tar -x -C "$kernel_dir/tree" "$@"; }
  mkdir -p "$kernel_dir/tree" "$kernel_dir/modules"
  extract "$(grep -m 1 '^\./boot/vmlinuz-' "$listing")"
  # Each module after those it depends on, as the kernel's modinfo section lists them.
  : >"$kernel_dir/modules/order"
  add_module() {
    local name=$1 path dep
    grep -qx "$name" "$kernel_dir/modules/order" && return 0
    path=$(grep -m 1 -E "/(${name}|${name//_/-})\.ko$" "$listing") || {
      echo "port-test: the package has no module $name"
      exit 1
    }
    extract "$path"
    for dep in $(tr '\0' '\n' <"$kernel_dir/tree/$path" | sed -n 's/^depends=//p' | tr ',' ' '); do
      add_module "${dep//-/_}"
    done
    cp "$kernel_dir/tree/$path" "$kernel_dir/modules/$name.ko"
    echo "$name" >>"$kernel_dir/modules/order"
  }
  for module in parport parport_pc ppdev; do add_module $module; done
  cp "$kernel_dir"/tree/boot/vmlinuz-* "$kernel_dir/vmlinuz"
  rm -rf "$kernel_dir/tree" "$kernel_dir/download"
  touch "$kernel_dir/ready"
fi

# The initramfs: busybox, rzk-cli with its shared libraries, the demo profile, the modules and the checks.
root=$work/initramfs
rm -rf "$root"
mkdir -p "$root"/{bin,dev,proc,sys,tmp,modules}
cp "$busybox" "$root/bin/busybox"
cp "$cli" "$root/bin/rzk-cli"
for library in $(ldd "$cli" | grep -o '/[^ ]*'); do
  mkdir -p "$root$(dirname "$library")"
  cp -L "$library" "$root$library"
done
cp "$source_dir/data/profiles/demo.ini" "$root/demo.ini"
cp "$kernel_dir"/modules/*.ko "$kernel_dir/modules/order" "$root/modules/"
# The standard port and a card at $D010, where parport_pc does not look by itself.
echo "io=0x378,0xd010 irq=none,none" >"$root/modules/parport_pc.args"
cp "$here/port-test-guest.sh" "$root/checks.sh"
# The operator the checks drop to after taking the port as root.
mkdir -p "$root/etc"
echo 'nobody:x:65534:65534:nobody:/tmp:/bin/sh' >"$root/etc/passwd"
echo 'nogroup:x:65534:' >"$root/etc/group"
cat >"$root/init" <<'INIT'
#!/bin/busybox sh
/bin/busybox --install -s /bin
mount -t proc proc /proc
mount -t sysfs sysfs /sys
mount -t devtmpfs devtmpfs /dev
for module in $(cat /modules/order); do
  insmod /modules/$module.ko $(cat /modules/$module.args 2>/dev/null) || echo "guest: insmod $module failed"
done
sh /checks.sh
verdict=$?
# isa-debug-exit at $F4: qemu ends with the code (value << 1) | 1.
printf "\\$(printf %o $verdict)" | dd of=/dev/port bs=1 seek=244 count=1 2>/dev/null
poweroff -f
INIT
chmod +x "$root/init"
(cd "$root" && find . | cpio -o -H newc --quiet | gzip -1) >"$work/initramfs.cpio.gz"

# KVM is not used: on these machines it hangs the guest; tcg boots, runs and powers off in seconds.
log=$work/guest.log
status=0
timeout 150 "$qemu" -accel tcg -m 512 -nographic -no-reboot -monitor none \
  -kernel "$kernel_dir/vmlinuz" -initrd "$work/initramfs.cpio.gz" \
  -append "console=ttyS0 quiet panic=-1 rdinit=/init" \
  -parallel "file:$work/parallel.out" -net none \
  -chardev "file,id=card,path=$work/card.out" -device isa-parallel,chardev=card,index=1,iobase=0xd010,irq=5 \
  -device isa-debug-exit,iobase=0xf4,iosize=0x04 >"$log" 2>&1 || status=$?
# The console's lines without carriage returns and terminal escapes.
lines=$(tr -d '\r' <"$log" | sed -e 's/\x1bc//g' -e 's/\x1b\[[0-9;?]*[A-Za-z]//g')
grep -E '^(FAIL|guest:)' <<<"$lines" || true
echo "port-test: $(grep -c '^ok ' <<<"$lines" || true) checks passed in the guest"
case $status in
  1)
    echo "port-test: passed"
    exit 0
    ;;
  3)
    echo "port-test: FAILED in the guest (log: $log)"
    exit 1
    ;;
  *)
    echo "port-test: the guest gave no verdict (qemu ended with $status; log: $log)"
    tail -n 30 "$log"
    exit 1
    ;;
esac
