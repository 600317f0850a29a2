<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="pt_BR">
<context>
    <name>Page</name>
    <message>
        <source>Fechar</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Arquivo de recordes</source>
        <translation>High score file</translation>
    </message>
    <message>
        <source>Baixar %1</source>
        <extracomment>%1 is the file&apos;s name</extracomment>
        <translation>Download %1</translation>
    </message>
    <message>
        <source>Carregar %1</source>
        <extracomment>%1 is the file&apos;s name</extracomment>
        <translation>Load %1</translation>
    </message>
    <message>
        <source>O arquivo %1 é grande demais para ser um arquivo de recordes.</source>
        <extracomment>%1 is the file&apos;s name</extracomment>
        <translation>The file %1 is too large to be a high score file.</translation>
    </message>
    <message>
        <source>Os recordes guardados serão trocados pelos do arquivo %1, e os de agora ficarão numa cópia. Continuar?</source>
        <extracomment>%1 is the file&apos;s name</extracomment>
        <translation>The stored high scores will be replaced by those of the file %1, and the current ones kept in a copy. Continue?</translation>
    </message>
    <message>
        <source>Este navegador não deixa a página guardar dados: os recordes valerão só enquanto esta aba estiver aberta. Baixe o arquivo de recordes para não perdê-los.</source>
        <translation>This browser does not let the page store data: the high scores will last only while this tab is open. Download the high score file so as not to lose them.</translation>
    </message>
    <message>
        <source>Os recordes ficam guardados neste navegador.</source>
        <translation>The high scores are kept in this browser.</translation>
    </message>
    <message>
        <source>O navegador pode apagar os recordes se lhe faltar espaço, e uma janela privativa os apaga ao ser fechada: baixe o arquivo de recordes para guardá-los.</source>
        <translation>The browser may delete the high scores if it runs short of space, and a private window deletes them when it closes: download the high score file to keep them.</translation>
    </message>
    <message>
        <source>Os recordes valem só enquanto esta aba estiver aberta.</source>
        <translation>The high scores last only while this tab is open.</translation>
    </message>
    <message>
        <source>Cópias guardadas</source>
        <translation>Kept copies</translation>
    </message>
    <message>
        <source>Controles do jogo</source>
        <translation>Game controls</translation>
    </message>
    <message>
        <source>Mover para a esquerda</source>
        <translation>Shift left</translation>
    </message>
    <message>
        <source>Girar</source>
        <translation>Turn</translation>
    </message>
    <message>
        <source>Mover para a direita</source>
        <translation>Shift right</translation>
    </message>
    <message>
        <source>Derrubar</source>
        <translation>Drop</translation>
    </message>
    <message>
        <source>Pausar</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Carregando o jogo…</source>
        <translation>Loading the game…</translation>
    </message>
    <message>
        <source>Não foi possível carregar o jogo: %1.</source>
        <extracomment>%1 is why, a clause such as &quot;a conexão falhou&quot;</extracomment>
        <translation>The game could not be loaded: %1.</translation>
    </message>
    <message>
        <source>a conexão falhou</source>
        <translation>the connection failed</translation>
    </message>
    <message>
        <source>o servidor respondeu com o erro %1</source>
        <extracomment>%1 is the server&apos;s number of the error, such as 404</extracomment>
        <translation>the server answered with error %1</translation>
    </message>
    <message>
        <source>o arquivo do jogo chegou incompleto ou é de outra versão</source>
        <translation>the game&apos;s file arrived incomplete or is from another version</translation>
    </message>
    <message>
        <source>A página tentará de novo sozinha quando a rede voltar.</source>
        <translation>The page will try again by itself once the network is back.</translation>
    </message>
    <message>
        <source>Tentar de novo</source>
        <translation>Try again</translation>
    </message>
    <message>
        <source>Os recordes guardados neste navegador são de uma versão mais nova do jogo: a página será recarregada para abri-la.</source>
        <translation>The high scores stored in this browser belong to a newer version of the game: the page will reload to open it.</translation>
    </message>
    <message>
        <source>Ver uma partida</source>
        <translation>Watch a game</translation>
    </message>
    <message>
        <source>O arquivo %1 não é o registro de uma partida inteira: %2.</source>
        <extracomment>%1 is the file&apos;s name, %2 why it is no whole game, a clause such as &quot;registro danificado&quot;</extracomment>
        <translation>The file %1 is not the log of a whole game: %2.</translation>
    </message>
</context>
<context>
    <name>velmor::CommandLine</name>
    <message>
        <source>velmor: falta o valor de %1 (veja velmor --help).</source>
        <extracomment>%1 is the option: --seed, --score-file, --verify, --replay or --tables</extracomment>
        <translation>velmor: %1 needs a value (see velmor --help).</translation>
    </message>
    <message>
        <source>velmor: --seed espera um número inteiro de 0 a 18446744073709551615.</source>
        <translation>velmor: --seed expects a whole number from 0 to 18446744073709551615.</translation>
    </message>
    <message>
        <source>velmor: opção desconhecida: %1 (veja velmor --help).</source>
        <extracomment>%1 is the option as given</extracomment>
        <translation>velmor: unknown option: %1 (see velmor --help).</translation>
    </message>
    <message>
        <source>velmor: argumento inesperado: %1 (veja velmor --help).</source>
        <extracomment>%1 is the argument as given</extracomment>
        <translation>velmor: unexpected argument: %1 (see velmor --help).</translation>
    </message>
    <message>
        <source>velmor: %1 espera o caminho de um arquivo, não um texto vazio.</source>
        <extracomment>%1 is the option: --score-file, --verify or --replay</extracomment>
        <translation>velmor: %1 expects the path of a file, not an empty text.</translation>
    </message>
    <message>
        <source>Velocidade: %1
Semente: %2
Tiques: %3
Pontos: %4
</source>
        <extracomment>%1 is the speed (1 to 3), %2 the seed, %3 the gravity ticks, %4 the score</extracomment>
        <translation>Speed: %1
Seed: %2
Ticks: %3
Score: %4
</translation>
    </message>
    <message>
        <source>velmor: %1 não é o registro de uma partida inteira: %2.</source>
        <extracomment>%1 is the log&apos;s path, %2 why it is no whole game, a clause such as &quot;registro danificado&quot;</extracomment>
        <translation>velmor: %1 is not the log of a whole game: %2.</translation>
    </message>
    <message>
        <source>velmor: não foi possível ler %1: %2.</source>
        <extracomment>%1 is the log&apos;s path, %2 why it cannot be read, a clause such as &quot;o arquivo não existe&quot;</extracomment>
        <translation>velmor: %1 could not be read: %2.</translation>
    </message>
    <message>
        <source>o arquivo não existe</source>
        <translation>the file does not exist</translation>
    </message>
    <message>
        <source>Uso: velmor [--score-file ARQUIVO] [--seed N] [--verify ARQUIVO] [--replay ARQUIVO]
            [--tables URL] [--help] [--version]

Velmor, um jogo de blocos que caem.

Opções:
  --score-file ARQUIVO  Guarda os recordes no arquivo ARQUIVO.
  --seed N              Sorteia as peças a partir da semente N, em vez da hora do
                        dia.
  --verify ARQUIVO      Confere o registro de uma partida (um arquivo .velmorgame):
                        mostra a velocidade, a semente, os tiques e os pontos, ou
                        por que não é uma partida inteira. Não abre janela.
  --replay ARQUIVO      Mostra de novo a partida do registro ARQUIVO na janela do
                        jogo, na sua velocidade e com os seus sons; não grava
                        recorde.
  --tables URL          Joga também pelas tabelas compartilhadas do servidor URL
                        (http://máquina:porta), que a janela do menu mostra com
                        Ctrl+T ou pelo menu do botão direito.
  -h, --help            Mostra esta ajuda.
  --version             Mostra a versão do programa.

Os registros das últimas 20 partidas e das que estão nos recordes ficam na pasta
games, ao lado do arquivo dos recordes.

Ambiente:
  VELMOR_SCORE_FILE     O arquivo dos recordes quando --score-file não é dado.
  VELMOR_TABLES         O servidor das tabelas quando --tables não é dado.

Sem nenhum dos dois, os recordes ficam em:
  %1
</source>
        <extracomment>%1 is the score file used when none is given</extracomment>
        <translation>Usage: velmor [--score-file FILE] [--seed N] [--verify FILE] [--replay FILE]
              [--tables URL] [--help] [--version]

Velmor, a falling blocks game.

Options:
  --score-file FILE     Keeps the score tables in the file FILE.
  --seed N              Draws the pieces from the seed N instead of the time of
                        day.
  --verify FILE         Checks the log of a game (a .velmorgame file): shows its
                        speed, seed, ticks and score, or why it is not a whole
                        game. Opens no window.
  --replay FILE         Shows the game of the log FILE again in the game window,
                        at its speed and with its sounds; records no score.
  --tables URL          Plays for the shared tables of the server URL as well
                        (http://host:port), which the menu window shows with
                        Ctrl+T or from its right button&apos;s menu.
  -h, --help            Shows this help.
  --version             Shows the program&apos;s version.

The logs of the last 20 games and of those in the score tables are kept in the
folder games, beside the score file.

Environment:
  VELMOR_SCORE_FILE     The score file when --score-file is not given.
  VELMOR_TABLES         The table server when --tables is not given.

With neither of them, the score tables are kept in:
  %1
</translation>
    </message>
</context>
<context>
    <name>velmor::GameLog</name>
    <message>
        <source>grande demais para o registro de uma partida</source>
        <translation>too large for the log of a game</translation>
    </message>
    <message>
        <source>não é o registro de uma partida</source>
        <translation>not the log of a game</translation>
    </message>
    <message>
        <source>registro num formato que esta versão não conhece</source>
        <translation>a log in a format this version does not know</translation>
    </message>
    <message>
        <source>registro de regras que esta versão não conhece</source>
        <translation>a log of rules this version does not know</translation>
    </message>
    <message>
        <source>registro de uma velocidade que não existe</source>
        <translation>a log of a speed that does not exist</translation>
    </message>
    <message>
        <source>o registro acaba antes do fim</source>
        <translation>the log ends before its end</translation>
    </message>
    <message>
        <source>registro danificado</source>
        <translation>a damaged log</translation>
    </message>
    <message>
        <source>mais tiques do que uma partida pode durar</source>
        <translation>more ticks than a game can last</translation>
    </message>
    <message>
        <source>há teclas depois do fim do jogo</source>
        <translation>there are keys after the end of the game</translation>
    </message>
    <message>
        <source>o jogo acabou antes do tique em que o registro diz que acabou</source>
        <translation>the game ended before the tick at which the log says it ended</translation>
    </message>
    <message>
        <source>o jogo não acabou no tique em que o registro diz que acabou</source>
        <translation>the game did not end at the tick at which the log says it ended</translation>
    </message>
    <message>
        <source>o jogo acabou com outra pontuação que a do registro</source>
        <translation>the game ended with another score than the log&apos;s</translation>
    </message>
</context>
<context>
    <name>velmor::GameWindow</name>
    <message>
        <source>Pontos: %1</source>
        <translation>Points: %1</translation>
    </message>
    <message>
        <source>Setas para a esquerda e para a direita movem a peça, seta para cima gira, seta para baixo faz a peça cair de uma vez; P pausa</source>
        <translation>Left and right arrows move the piece, up arrow turns it, down arrow drops it at once; P pauses</translation>
    </message>
    <message>
        <source>Poço</source>
        <translation>Well</translation>
    </message>
    <message>
        <source>Poço de 10 colunas por 25 linhas onde as peças caem</source>
        <translation>Well of 10 columns by 25 rows where the pieces fall</translation>
    </message>
    <message>
        <source>Próxima peça</source>
        <translation>Next piece</translation>
    </message>
    <message>
        <source>A peça que entra depois da que está caindo</source>
        <translation>The piece that comes in after the falling one</translation>
    </message>
    <message>
        <source>Pontuação da partida</source>
        <translation>Score of the game</translation>
    </message>
    <message>
        <source>Moldura da pontuação</source>
        <translation>Score frame</translation>
    </message>
    <message>
        <source>Tem certeza que deseja sair do programa?</source>
        <translation>Are you sure you want to quit the program?</translation>
    </message>
    <message>
        <source>Pause.</source>
        <translation>Paused.</translation>
    </message>
</context>
<context>
    <name>velmor::MenuWindow</name>
    <message>
        <source>Lento</source>
        <translation>Slow</translation>
    </message>
    <message>
        <source>Médio</source>
        <translation>Medium</translation>
    </message>
    <message>
        <source>Rápido</source>
        <translation>Fast</translation>
    </message>
    <message>
        <source>lenta</source>
        <translation>slow</translation>
    </message>
    <message>
        <source>média</source>
        <translation>medium</translation>
    </message>
    <message>
        <source>rápida</source>
        <translation>fast</translation>
    </message>
    <message>
        <source>Nome:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Velocidade</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>JOGAR!</source>
        <translation>PLAY!</translation>
    </message>
    <message>
        <source>Recordes, nome do jogador e velocidade da partida</source>
        <translation>High scores, the player&apos;s name and the game&apos;s speed</translation>
    </message>
    <message>
        <source>Três peças</source>
        <translation>Three pieces</translation>
    </message>
    <message>
        <source>Ilustração: um T magenta, uma barra verde-azulada e um zigue-zague azul-claro, em relevo sobre fundo cinza</source>
        <translation>Picture: a magenta T, a teal bar and a light blue zigzag, raised on a grey background</translation>
    </message>
    <message>
        <source>Título do jogo em letras decorativas</source>
        <translation>The game&apos;s title in decorative letters</translation>
    </message>
    <message>
        <source>Escrever um e-mail para a equipe</source>
        <translation>Write an e-mail to the team</translation>
    </message>
    <message>
        <source>Abrir a página do jogo</source>
        <translation>Open the game&apos;s web page</translation>
    </message>
    <message>
        <source>Nome do jogador, até %1 caracteres</source>
        <translation>The player&apos;s name, up to %1 characters</translation>
    </message>
    <message>
        <source>Começa a partida com o nome e a velocidade escolhidos</source>
        <translation>Starts the game with the chosen name and speed</translation>
    </message>
    <message>
        <source>Velocidade %1</source>
        <extracomment>%1 is a speed&apos;s word: lenta, média or rápida</extracomment>
        <translation>%1 speed</translation>
    </message>
    <message>
        <source>Pontos – %1</source>
        <extracomment>%1 is a speed&apos;s name: Lento, Médio or Rápido</extracomment>
        <translation>Points – %1</translation>
    </message>
    <message>
        <source>Recordes da velocidade %1, do maior para o menor</source>
        <extracomment>%1 is a speed&apos;s word: lenta, média or rápida</extracomment>
        <translation>High scores at %1 speed, highest first</translation>
    </message>
    <message>
        <source>Nomes – %1</source>
        <extracomment>%1 is a speed&apos;s name: Lento, Médio or Rápido</extracomment>
        <translation>Names – %1</translation>
    </message>
    <message>
        <source>Jogadores dos recordes da velocidade %1; escolher um nome o coloca na caixa Nome</source>
        <extracomment>%1 is a speed&apos;s word: lenta, média or rápida</extracomment>
        <translation>Players of the high scores at %1 speed; choosing a name puts it in the Name box</translation>
    </message>
    <message>
        <source>Você deve especificar um nome.</source>
        <translation>You must enter a name.</translation>
    </message>
</context>
<context>
    <name>velmor::MessageBox</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Sim</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Não</source>
        <translation>No</translation>
    </message>
</context>
<context>
    <name>velmor::ScoreMessages</name>
    <message>
        <source>permissão negada</source>
        <translation>permission denied</translation>
    </message>
    <message>
        <source>o disco só permite leitura</source>
        <translation>the disk is read-only</translation>
    </message>
    <message>
        <source>não há espaço no disco</source>
        <translation>there is no space left on the disk</translation>
    </message>
    <message>
        <source>há uma pasta com esse nome</source>
        <translation>there is a folder of that name</translation>
    </message>
    <message>
        <source>uma parte do caminho não é uma pasta</source>
        <translation>a part of the path is not a folder</translation>
    </message>
    <message>
        <source>há um ciclo de ligações simbólicas no caminho</source>
        <translation>there is a loop of symbolic links in the path</translation>
    </message>
    <message>
        <source>erro de leitura ou gravação no disco</source>
        <translation>error reading or writing the disk</translation>
    </message>
    <message>
        <source>o caminho é longo demais</source>
        <translation>the path is too long</translation>
    </message>
    <message>
        <source>o arquivo existente não pode ser lido (%1)</source>
        <extracomment>%1 is why it cannot be read, a clause such as &quot;permissão negada&quot;</extracomment>
        <translation>the existing file cannot be read (%1)</translation>
    </message>
    <message>
        <source>não foi possível guardar uma cópia do arquivo danificado em %1</source>
        <extracomment>%1 is the path of the copy</extracomment>
        <translation>a copy of the damaged file could not be kept at %1</translation>
    </message>
    <message>
        <source>Não foi possível ler os recordes em %1: %2.</source>
        <extracomment>%1 is the score file&apos;s path, %2 why it cannot be read, a clause such as &quot;permissão negada&quot;</extracomment>
        <translation>The high scores in %1 could not be read: %2.</translation>
    </message>
    <message>
        <source>O arquivo de recordes %1 está danificado.</source>
        <extracomment>%1 is the score file&apos;s path</extracomment>
        <translation>The high score file %1 is damaged.</translation>
    </message>
    <message>
        <source> Uma cópia foi guardada em %1.</source>
        <extracomment>Follows the sentence above, so it starts with a space; %1 is the copy&apos;s path</extracomment>
        <translation> A copy was kept at %1.</translation>
    </message>
    <message>
        <source>Não foi possível gravar os recordes em %1: %2.</source>
        <extracomment>%1 is the score file&apos;s path, %2 why it cannot be written, a clause such as &quot;permissão negada&quot;</extracomment>
        <translation>The high scores could not be saved in %1: %2.</translation>
    </message>
    <message>
        <source>uma pasta do caminho não existe</source>
        <translation>a folder of the path does not exist</translation>
    </message>
    <message>
        <source>a cota de disco do jogador se esgotou</source>
        <translation>the player&apos;s disk quota is used up</translation>
    </message>
    <message>
        <source>o arquivo ficou grande demais para o disco</source>
        <translation>the file grew too large for the disk</translation>
    </message>
    <message>
        <source>há arquivos demais abertos no programa</source>
        <translation>the program has too many files open</translation>
    </message>
    <message>
        <source>há arquivos demais abertos no sistema</source>
        <translation>the system has too many files open</translation>
    </message>
    <message>
        <source>falta memória</source>
        <translation>there is not enough memory</translation>
    </message>
    <message>
        <source>o arquivo e a sua pasta estão em discos diferentes</source>
        <translation>the file and its folder are on different disks</translation>
    </message>
    <message>
        <source>o arquivo está em uso</source>
        <translation>the file is in use</translation>
    </message>
    <message>
        <source>o sistema está ocupado; tente de novo</source>
        <translation>the system is busy; try again</translation>
    </message>
    <message>
        <source>a operação foi interrompida</source>
        <translation>the operation was interrupted</translation>
    </message>
    <message>
        <source>o disco recusou a operação</source>
        <translation>the disk refused the operation</translation>
    </message>
    <message>
        <source>o disco não permite essa operação</source>
        <translation>the disk does not allow that operation</translation>
    </message>
    <message>
        <source>o disco não está disponível</source>
        <translation>the disk is not available</translation>
    </message>
    <message>
        <source>o arquivo tem ligações demais</source>
        <translation>the file has too many links</translation>
    </message>
    <message>
        <source>o arquivo é grande demais</source>
        <translation>the file is too large</translation>
    </message>
    <message>
        <source>o disco não respondeu a tempo</source>
        <translation>the disk did not answer in time</translation>
    </message>
    <message>
        <source>o arquivo na rede não está mais disponível</source>
        <translation>the file on the network is no longer available</translation>
    </message>
    <message>
        <source>erro do sistema número %1</source>
        <extracomment>%1 is the system&apos;s number of the error</extracomment>
        <translation>system error number %1</translation>
    </message>
    <message>
        <source>a pasta do arquivo está bloqueada por outro programa</source>
        <translation>another program is keeping the file&apos;s folder locked</translation>
    </message>
    <message>
        <source>o arquivo só permite leitura</source>
        <translation>the file is read-only</translation>
    </message>
    <message>
        <source>os recordes guardados são de uma versão mais nova do jogo</source>
        <translation>the stored high scores belong to a newer version of the game</translation>
    </message>
    <message>
        <source>o navegador recusou o armazenamento</source>
        <translation>the browser refused to store it</translation>
    </message>
    <message>
        <source>o navegador guarda outra coisa em seu lugar</source>
        <translation>the browser keeps something else in its place</translation>
    </message>
    <message>
        <source>Não foi possível guardar o registro da partida em %1: %2.</source>
        <extracomment>%1 is the folder of the games&apos; logs, %2 why the log cannot be kept there, a clause such as &quot;permissão negada&quot;</extracomment>
        <translation>The log of the game could not be kept in %1: %2.</translation>
    </message>
    <message>
        <source>Não foi possível guardar em %1 a partida que espera o servidor das tabelas: %2. Ela ainda será enviada enquanto o Velmor estiver aberto.</source>
        <extracomment>%1 is the file of the games waiting for the tables&apos; server, %2 why the game cannot be kept there, a clause such as &quot;não há espaço no disco&quot;</extracomment>
        <translation>The game waiting for the tables&apos; server could not be kept in %1: %2. It will still be sent while Velmor is open.</translation>
    </message>
</context>
<context>
    <name>velmor::Settings</name>
    <message>
        <source>Feito pela equipe Velmor</source>
        <translation>Made by the Velmor team</translation>
    </message>
</context>
<context>
    <name>velmor::Start</name>
    <message>
        <source>velmor: não foi possível abrir as janelas: nenhuma tela disponível (verifique DISPLAY ou WAYLAND_DISPLAY).</source>
        <translation>velmor: the windows could not open: no display available (check DISPLAY or WAYLAND_DISPLAY).</translation>
    </message>
    <message>
        <source>velmor: não foi possível abrir as janelas: %1</source>
        <extracomment>%1 is the toolkit&apos;s own account, in English</extracomment>
        <translation>velmor: the windows could not open: %1</translation>
    </message>
    <message>
        <source>a tela tem %1 bits de cor por ponto, e o jogo precisa de pelo menos %2</source>
        <extracomment>Goes into the line above at its %1; %1 is the screen&apos;s colour bits a point, %2 the fewest the game takes</extracomment>
        <translation>the screen has %1 colour bits per pixel, and the game needs at least %2</translation>
    </message>
</context>
<context>
    <name>velmor::TablesWindow</name>
    <message>
        <source>Velmor – Tabelas compartilhadas</source>
        <translation>Velmor – Shared tables</translation>
    </message>
    <message>
        <source>De todos os tempos</source>
        <translation>All time</translation>
    </message>
    <message>
        <source>Partida do dia</source>
        <translation>Game of the day</translation>
    </message>
    <message>
        <source>%1. %2 – %3 (%4)</source>
        <extracomment>%1 rank, %2 name, %3 score, %4 date</extracomment>
        <translation>%1. %2 – %3 (%4)</translation>
    </message>
    <message>
        <source>Sua posição: %1ª, com %2 pontos</source>
        <extracomment>%1 the player&apos;s rank, %2 the player&apos;s best score</extracomment>
        <translation>Your place: %1, with %2 points</translation>
    </message>
    <message>
        <source>Você ainda não tem partida nesta tabela.</source>
        <translation>You have no game on this board yet.</translation>
    </message>
    <message>
        <source>Publicar meus resultados com o meu nome</source>
        <translation>Publish my results under my name</translation>
    </message>
    <message>
        <source>Jogar nesta tabela</source>
        <translation>Play on this board</translation>
    </message>
    <message>
        <source>Assistir</source>
        <translation>Watch</translation>
    </message>
    <message>
        <source>Apagar meus dados</source>
        <translation>Erase my data</translation>
    </message>
    <message>
        <source>Apagar do servidor o seu nome e todas as suas partidas? Isto não pode ser desfeito.</source>
        <translation>Erase your name and all your games from the server? This cannot be undone.</translation>
    </message>
    <message>
        <source>Seus dados foram apagados do servidor.</source>
        <translation>Your data has been erased from the server.</translation>
    </message>
    <message>
        <source>O servidor de tabelas não respondeu: %1</source>
        <extracomment>%1 why the server could not be reached or refused</extracomment>
        <translation>The table server did not answer: %1</translation>
    </message>
    <message>
        <source>Partidas à espera do servidor: %1</source>
        <extracomment>%1 the games waiting, as &quot;Lento 130, Rápido 40&quot;</extracomment>
        <translation>Games waiting for the server: %1</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <extracomment>%1 a speed&apos;s name, %2 a score</extracomment>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>O servidor recusou a partida de %1 pontos: %2</source>
        <extracomment>%1 the score, %2 why the server refused the game</extracomment>
        <translation>The server refused the game of %1 points: %2</translation>
    </message>
</context>
</TS>
