#!/usr/bin/env python3
"""Refuses two shapes inside a co_await operand that GCC 12 compiles wrongly.

- A lambda: the closure object is destroyed twice (once when the full expression ends and once more when
  the coroutine frame is cleaned up), so captured values are freed twice: a heap corruption or a use after
  free. Build the lambda (or the std::function) in a named local first, or start the task and await it.
- A conditional (?:, && or ||): the temporaries of both branches are built, the right operand of a false
  && runs, and one branch's temporary is destroyed twice. Compute the value in a named local first.

Usage: lint_co_await.py [FILE...]   (no files: every tracked .cpp/.h outside build/)
Prints each finding as FILE:LINE: message and returns 1 when there is one.
"""
import re
import subprocess
import sys

REGRA = ("a lambda is built inside a co_await operand (GCC 12 destroys it twice): "
         "name it in a local first, or start the task and co_await the task")
REGRA_CONDICIONAL = ("a conditional (?:, && or ||) inside a co_await operand (GCC 12 builds both branches' "
                     "temporaries and destroys one twice): compute it in a local first")

# What may stand before a '[' that opens a lambda; after anything else ('x[', ')[', ']['), it subscripts.
ANTES_DE_LAMBDA = set("(,={}?:!&|+-*/<%^~;") | {""}


def sem_comentarios_nem_textos(texto):
    """The source with comments, string and character literals blanked, newlines kept."""
    saida = []
    i, n = 0, len(texto)
    while i < n:
        c = texto[i]
        if texto.startswith("//", i):
            fim = texto.find("\n", i)
            fim = n if fim < 0 else fim
            saida.append(" " * (fim - i))
            i = fim
        elif texto.startswith("/*", i):
            fim = texto.find("*/", i + 2)
            fim = n if fim < 0 else fim + 2
            saida.append(re.sub(r"[^\n]", " ", texto[i:fim]))
            i = fim
        elif c == "R" and texto.startswith('R"', i) and (i == 0 or not (texto[i - 1].isalnum() or texto[i - 1] == "_")):
            abre = texto.find("(", i)
            marca = ")" + texto[i + 2:abre] + '"'
            fim = texto.find(marca, abre)
            fim = n if fim < 0 else fim + len(marca)
            saida.append('""' + re.sub(r"[^\n]", " ", texto[i + 2:fim]))
            i = fim
        elif c in "\"'":
            if c == "'" and i > 0 and texto[i - 1].isalnum():  # a digit separator: 1'000
                saida.append(c)
                i += 1
                continue
            j = i + 1
            while j < n and texto[j] != c and texto[j] != "\n":
                j += 2 if texto[j] == "\\" else 1
            saida.append(c + " " * (min(j, n) - i - 1) + (c if j < n else ""))
            i = j + 1
        else:
            saida.append(c)
            i += 1
    return "".join(saida)


def operando(codigo, inicio):
    """The co_await operand starting at `inicio`: up to ';' or an unmatched closing bracket."""
    fundo = 0
    i = inicio
    while i < len(codigo):
        c = codigo[i]
        if c in "([{":
            fundo += 1
        elif c in ")]}":
            if fundo == 0:
                break
            fundo -= 1
        elif c == ";" and fundo == 0:
            break
        elif fundo == 0 and (c == "," or c == "?" or codigo.startswith(("&&", "||", "==", "!="), i)):
            break  # co_await binds tighter than every binary operator
        i += 1
    return codigo[inicio:i]


def abre_lambda(texto, i):
    """Whether the '[' at i opens a lambda introducer: the right thing before it, and '](', ']{' or
    '] mutable' / '] ->' after its closing bracket."""
    antes = texto[:i].rstrip()
    anterior = antes[-1:] if antes else ""
    palavra = re.search(r"(\w+)$", antes)
    if palavra and palavra.group(1) not in ("return", "co_await", "co_return", "co_yield"):
        return False
    if anterior and anterior not in ANTES_DE_LAMBDA and not palavra:
        return False
    fundo = 0
    for j in range(i, len(texto)):
        if texto[j] == "[":
            fundo += 1
        elif texto[j] == "]":
            fundo -= 1
            if fundo == 0:
                depois = texto[j + 1:].lstrip()
                return bool(re.match(r"(\(|\{|mutable\b|->|noexcept\b|<)", depois))
    return False


def achados(caminho, texto):
    codigo = sem_comentarios_nem_textos(texto)
    for m in re.finditer(r"\bco_await\b", codigo):
        expr = operando(codigo, m.end())
        linha = codigo.count("\n", 0, m.start()) + 1
        if any(c == "[" and abre_lambda(expr, k) for k, c in enumerate(expr)):
            yield f"{caminho}:{linha}: {REGRA}"
        elif re.search(r"\?|&&|\|\|", expr):
            yield f"{caminho}:{linha}: {REGRA_CONDICIONAL}"


def main(argv):
    ficheiros = argv[1:]
    if not ficheiros:
        saida = subprocess.run(["git", "ls-files", "*.cpp", "*.h"], capture_output=True, text=True, check=True)
        ficheiros = [f for f in saida.stdout.split() if not f.startswith("build/")]
    total = 0
    for f in ficheiros:
        with open(f, encoding="utf-8", errors="replace") as fonte:
            for a in achados(f, fonte.read()):
                print(a)
                total += 1
    return 1 if total else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
