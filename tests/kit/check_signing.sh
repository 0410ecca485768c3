#!/usr/bin/env bash
# Signs the release kit's Welcome.exe with a throwaway certificate made here, through scripts/release
# --sign, and verifies the signature in the kit it wrote; a certificate that did not sign it must not
# verify it. Packs the builds that scripts/test made; the kit that scripts/test checks stays unsigned.
# With --exe, signs the given exe (a branded copy) the same way into SIGNED.exe and verifies that.
#   check_signing.sh
#   check_signing.sh --exe EXE SIGNED.exe
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

throwaway_certificate() {  # NAME: NAME.pem (certificate) and NAME.pfx (certificate and key)
  openssl req -x509 -newkey rsa:2048 -sha256 -days 2 -nodes -subj "/CN=Welcome throwaway signer $1" \
    -addext "extendedKeyUsage=codeSigning" -addext "keyUsage=digitalSignature" \
    -keyout "$work/$1.key" -out "$work/$1.pem" 2>/dev/null
  openssl pkcs12 -export -inkey "$work/$1.key" -in "$work/$1.pem" -out "$work/$1.pfx" \
    -passout "pass:$WELCOME_SIGN_PASSWORD"
}
export WELCOME_SIGN_PASSWORD=$(openssl rand -hex 12)
throwaway_certificate signer
throwaway_certificate stranger

verify() {  # EXE WHAT
  if osslsigncode verify -CAfile "$work/signer.pem" -in "$1" >"$work/verify.log" 2>&1; then
    echo "ok   $2 verifies against the signing certificate"
  else
    echo "FAIL $2 does not verify:"; cat "$work/verify.log"; status=1
  fi
  if osslsigncode verify -CAfile "$work/stranger.pem" -in "$1" >/dev/null 2>&1; then
    echo "FAIL $2 verifies against a certificate that did not sign it"; status=1
  else
    echo "ok   a certificate that did not sign $2 does not verify it"
  fi
}

if [ "${1:-}" = --exe ]; then
  osslsigncode sign -pkcs12 "$work/signer.pfx" -pass "$WELCOME_SIGN_PASSWORD" -h sha256 -n Welcome \
    -in "$2" -out "$3" >"$work/sign.log" 2>&1 || { echo "FAIL osslsigncode cannot sign $2:"; cat "$work/sign.log"; exit 1; }
  verify "$3" "$(basename "$2") signed"
  exit $status
fi

bash "$root/scripts/release" --use-builds --sign "$work/signer.pfx" --out "$work/out" >"$work/release.log" 2>&1 ||
  { cat "$work/release.log"; exit 1; }
kit=$(find "$work/out" -name 'welcome-*-kit.zip')
unzip -q "$kit" -d "$work/kit"
exe=$(find "$work/kit" -name Welcome.exe)

verify "$exe" "Welcome.exe in the signed kit"
if (cd "$(dirname "$exe")/.." && sha256sum --quiet --strict -c SHA256SUMS); then
  echo "ok   SHA256SUMS names the signed exe"
else
  echo "FAIL SHA256SUMS does not match the signed kit"; status=1
fi
exit $status
